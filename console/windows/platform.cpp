// The runtime services on Windows: the C runtime's own, with standard output
// flushed after every write, so no text is held back past the console call
// that follows it. And the console's cursor request, shaped for Windows
// Terminal.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "crt.h"
#include "cursor_shape.h"
#include "scan.h"

// Windows Terminal runs console programs through a pseudo console, which
// passes VT on but not the cursor's size; it says it is there in
// WT_SESSION. VT goes only to a console known to parse it, with VT
// processing on for that one write and the mode put back at once: other
// consoles (Wine's window among them) would show the bytes as text.
BOOL set_cursor_info(HANDLE console, const CONSOLE_CURSOR_INFO* info) {
  BOOL accepted = SetConsoleCursorInfo(console, info);
  DWORD mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO before;
  if (accepted && std::getenv("WT_SESSION") != nullptr && GetConsoleMode(console, &mode) &&
      GetConsoleScreenBufferInfo(console, &before) &&
      SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    std::string_view shape = cursor_shape(info->dwSize);
    DWORD written = 0;
    WriteConsoleA(console, shape.data(), static_cast<DWORD>(shape.size()), &written, nullptr);
    SetConsoleMode(console, mode);
    // A console that passes the bytes on may still count them as cells
    // written (Wine's does): the cursor goes back to where it stood, by
    // way of the row's first column, which such a console reaches with a
    // CR whatever it believed.
    COORD row_start = before.dwCursorPosition;
    row_start.X = 0;
    SetConsoleCursorPosition(console, row_start);
    SetConsoleCursorPosition(console, before.dwCursorPosition);
  }
  return accepted;
}

namespace crt {

int puts(const char* text) {
  int result = std::puts(text);
  std::fflush(stdout);
  return result;
}

int printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // msvcrt's own printf: MinGW's C++ headers put a printf of their own in
  // its place.
  int result = __ms_vprintf(format, args);
  va_end(args);
  std::fflush(stdout);
  return result;
}

int putchar(int byte) {
  int result = std::putchar(byte);
  std::fflush(stdout);
  return result;
}

std::clock_t clock() { return std::clock(); }

int scan_int(int* value) {
  ByteSource in{
      [](void*) { return std::getchar(); },
      [](int byte, void*) { (void)std::ungetc(byte, stdin); },
      nullptr,
  };
  return scan_decimal(in, value);
}

}  // namespace crt
