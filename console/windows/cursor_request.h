// The Windows backend's cursor request (backend.h's set_cursor_info), and
// what the restore asks of it.
#pragma once

#include "backend.h"

namespace consola {

// The host's own shape, where one was sent, then the size and visibility
// in `info`.
void restore_cursor(HANDLE console, const CONSOLE_CURSOR_INFO* info);

}  // namespace consola
