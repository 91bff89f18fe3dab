// Starting a program under test: the options of its run, the environment
// it gets, and how long a test waits for what should happen at once.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace screen {

using namespace std::chrono_literals;
constexpr auto kPatience = 20s;  // bound for anything that should happen at once
// Bound for a whole run of a program, its own waits included (loadbar's
// bar is 6.24 s, and Wine's start a few more on a busy machine): only a
// hang reaches it.
constexpr std::chrono::seconds kWholeRun{120};

struct Options {
  int cols = 80;
  int rows = 25;
  std::string term = "xterm-256color";  // empty: TERM unset
  std::string lang = "C.UTF-8";
  bool stdin_null = false;              // standard input at its end from the start
  std::optional<std::string> input;     // standard input from a pipe holding this, then its end
  bool input_held = false;              // with input: the pipe kept open after it, for Pty::feed
  bool stopped = false;                 // the terminal stopped from the start, as by Ctrl-S
  bool nonblocking = false;             // the terminal's file description left O_NONBLOCK
  bool onlcr = true;                    // the driver turns a line end into CR LF
  bool echo = true;                     // false: the program's own mode echoes nothing typed
  bool line_mode = true;                // false: out of line mode with MIN 0, so a read of it
                                        // returns nothing at once while no key is waiting
  std::string output_file;              // standard output to this file instead of the terminal
  std::string before;                   // what the screen showed before the run
  std::vector<std::string> env;         // more NAME=value entries, in place of any of the same name
  unsigned long address_space = 0;      // bytes of address space the program may have; 0: no limit
};

// Until `done` holds, asked every `step`; false when kPatience has passed
// first.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds step = std::chrono::milliseconds(50));

// Adds `option` to AddressSanitizer's settings the program gets: the
// environment's, and those the options already add.
void add_asan_option(Options& o, const std::string& option);

// The environment a program under test gets: a plain PATH, HOME, TERM and
// LANG as the options say, the sanitizers' settings, and the options' own
// entries in place of any of the same name.
std::vector<std::string> child_env(const Options& o);
// In a child: SIGPIPE back to its default, then the program; 127 if it
// cannot be run.
[[noreturn]] void exec_child(const std::vector<std::string>& argv, const std::vector<std::string>& env);

// A descriptor of the program's, and what it is made: a copy of `from`,
// or closed where `from` is -1.
struct Redirect {
  int from;
  int to;
};
// The program started in a session of its own, with no controlling
// terminal, its descriptors as `redirects` make them and no other open.
int start_detached(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::vector<Redirect>& redirects);

// A status from waitpid as a shell gives it: the exit status, or 128 and
// the signal that ended the program.
int exit_status(int raw);

}  // namespace screen
