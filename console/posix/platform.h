// The Windows console services the helpers call, for a POSIX terminal.
// Types and functions keep their Windows names and shapes, so the helpers
// and the programs read the same on both platforms; the bodies turn each
// request into VT control sequences on the terminal at standard output.
// They are the library's own, in its namespace, so that no name of theirs
// meets one of the program's.
#pragma once

#include <consola/console.h>

#include "windows_types.h"

namespace consola {

constexpr DWORD STD_OUTPUT_HANDLE = static_cast<DWORD>(-11);

// The console at standard output, or a null handle when standard output
// is not a terminal that takes control sequences.
HANDLE GetStdHandle(DWORD which);
BOOL SetConsoleCursorPosition(HANDLE console, COORD position);
// The cursor request, which each backend provides under this name: here
// the size as a cursor shape and the visibility, each as the terminal can
// show it (on Windows, cursor_request.cpp).
BOOL set_cursor_info(HANDLE console, const CONSOLE_CURSOR_INFO* info);
// SetConsoleTitleA(const char* title), with C linkage: <consola/console.h>.
BOOL SetConsoleTextAttribute(HANDLE console, WORD attribute);

}  // namespace consola

using namespace consola;  // NOLINT(google-global-names-in-headers): the helpers call them by their Windows names
