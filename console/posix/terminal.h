// Standard output as probed once, waiting on a descriptor, and the
// monotonic clock (terminal.cpp). For this folder only.
#pragma once

#include "kinds.h"

namespace consola {

// What standard output is, probed once: the programs never change it.
const vt::Output& output();

// Waits until fd can be read (or written), at most `timeout_ms` (-1: for
// as long as it takes); whether it can. The terminal's file description
// is shared with the shell and may have been left non-blocking; its flags
// stay as they are.
bool wait_ready(int fd, bool for_writing, int timeout_ms = -1);

// The monotonic clock, in nanoseconds and in whole milliseconds.
long long monotonic_ns();
inline long long monotonic_ms() { return monotonic_ns() / 1000000; }

}  // namespace consola
