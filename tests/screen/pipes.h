// A program under test without a terminal: its output to a file, a pipe
// or nowhere, or a talk with it through pipes.
#pragma once

#include <string>
#include <vector>

#include "child.h"

namespace screen {

// Where standard output goes when it is not a terminal.
enum class Sink {
  file,         // a plain file, read back afterwards
  closed,       // no descriptor 1 at all
  full,         // /dev/full: every write fails
  broken_pipe,  // a pipe whose reader has gone
  pipe,         // a pipe, read as it comes
};

// Runs a program with standard output to `sink` and standard input from
// `input`, without a controlling terminal; returns what reached the file
// or the pipe, and the exit status in *status. With Sink::pipe, `reads`
// gets each read of the pipe, as it came. A run still going after
// `patience` is killed.
std::string run_plain(const std::vector<std::string>& argv, const std::string& input,
                      const Options& options, Sink sink, int* status,
                      std::vector<std::string>* reads = nullptr,
                      std::chrono::milliseconds patience = kWholeRun);

// Runs a program as run_plain does with Sink::pipe, under strace: each
// write it made to that pipe, in order, whatever process of its made it
// (Wine writes from a descriptor of its own). The writes are the
// program's doing, however fast the pipe is read. Empty when strace could
// not trace it.
std::vector<std::string> writes_to_pipe(const std::vector<std::string>& argv, const Options& options, int* status);

// A program's side of a talk through pipes: once its output holds `shown`,
// `reply` is written to its input.
struct Turn {
  std::string shown;
  std::string reply;
};
struct Talk {
  std::string out;  // all the program wrote
  int status = -1;  // its exit status
  int unmet = -1;   // the first turn whose text never came, or -1
};
// Runs a program with standard input and output both pipes, without a
// controlling terminal, and takes the turns in order; a turn's text that
// has not come within the harness's patience ends the talk there.
Talk talk(const std::vector<std::string>& argv, const Options& options, const std::vector<Turn>& turns);

}  // namespace screen
