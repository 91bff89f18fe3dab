// The Windows console services the helpers call: the real ones, but for the
// cursor request, which every host is to show.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace consola {

// The cursor request, which each backend provides under this name: here
// the cursor's shape in VT for a pseudo console, then the console's
// SetConsoleCursorInfo, made to change the size (cursor_request.cpp).
BOOL set_cursor_info(HANDLE console, const CONSOLE_CURSOR_INFO* info);
// The host's own shape, where one was sent, then the size and visibility
// in `info`.
void restore_cursor(HANDLE console, const CONSOLE_CURSOR_INFO* info);

}  // namespace consola
