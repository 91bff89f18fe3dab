// What the POSIX backend's files share: standard output as probed once,
// and waiting on a descriptor.
#pragma once

#include "vt.h"

namespace consola {

// What standard output is, probed once: the programs never change it.
const vt::Output& output();

// Waits until fd can be read (or written), at most `timeout_ms` (-1: for
// as long as it takes); whether it can. The terminal's file description
// is shared with the shell and may have been left non-blocking; its flags
// stay as they are.
bool wait_ready(int fd, bool for_writing, int timeout_ms = -1);

// Milliseconds on the monotonic clock.
long long monotonic_ms();

}  // namespace consola
