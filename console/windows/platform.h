// The Windows console services the helpers call: the real ones, but for the
// cursor's size, which Windows Terminal gets as a shape too.
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// The console's SetConsoleCursorInfo; then, under Windows Terminal (which
// takes the size through its pseudo console as nothing at all), the same
// size as a cursor shape in VT.
BOOL set_cursor_info(HANDLE console, const CONSOLE_CURSOR_INFO* info);
#define SetConsoleCursorInfo set_cursor_info
