// The Windows console services the helpers call: the real ones, but for the
// cursor request, which every host is to show.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// The cursor's shape in VT for a pseudo console, then the console's
// SetConsoleCursorInfo, made to change the size (cursor_request.cpp).
BOOL set_cursor_info(HANDLE console, const CONSOLE_CURSOR_INFO* info);
#define SetConsoleCursorInfo set_cursor_info
