// The stand-ins for the clock and for writes (stand_ins.cpp): how a run
// takes them, and what their log says.
#pragma once

#include <string>
#include <vector>

#include "child.h"

namespace screen {

// One write to standard output that the stand-ins (stand_ins.cpp) logged:
// the stand-in clock's time at it, and its bytes.
struct Written {
  long long at;
  std::string bytes;
};
// Runs the program with the stand-ins preloaded; STAND_IN_* entries in
// o.env then say what each does. With `log`, they log there
// (STAND_IN_CLOCK_LOG), for read_stand_in_log.
void use_stand_ins(Options& o, const std::string& log = "");
// A reading of the stand-in clock: its time, and how many bytes standard
// output held then when it is a file (-1 otherwise).
struct Reading {
  long long at;
  long long offset;
};
// The writes in the stand-ins' log at `path`, and in *exit_at the clock's
// time at the program's end (-1 if the log has no end); the readings into
// *readings when it is given.
std::vector<Written> read_stand_in_log(const std::string& path, long long* exit_at,
                                       std::vector<Reading>* readings = nullptr);

}  // namespace screen
