// A console of the Windows API's shape, for the cursor request built on
// this machine: every call is recorded, reads too, and the console behaves
// as the test says (VT refused, VT printed as text, cell reads refused).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "posix/windows_types.h"

using consola::BOOL;
using consola::DWORD;
using consola::HANDLE;
using consola::SHORT;
using consola::WORD;
using WCHAR = wchar_t;
using consola::COORD;
using consola::CONSOLE_CURSOR_INFO;
using consola::FALSE;
using consola::TRUE;

constexpr DWORD ENABLE_VIRTUAL_TERMINAL_PROCESSING = 0x0004;

struct SMALL_RECT {
  SHORT Left, Top, Right, Bottom;
};

struct CONSOLE_SCREEN_BUFFER_INFO {
  COORD dwSize;
  COORD dwCursorPosition;
  WORD wAttributes;
  SMALL_RECT srWindow;
  COORD dwMaximumWindowSize;
};

struct CHAR_INFO {
  union {
    WCHAR UnicodeChar;
    char AsciiChar;
  } Char;
  WORD Attributes;
};

BOOL GetConsoleMode(HANDLE console, DWORD* mode);
BOOL SetConsoleMode(HANDLE console, DWORD mode);
BOOL GetConsoleScreenBufferInfo(HANDLE console, CONSOLE_SCREEN_BUFFER_INFO* info);
BOOL GetConsoleCursorInfo(HANDLE console, CONSOLE_CURSOR_INFO* info);
BOOL SetConsoleCursorInfo(HANDLE console, const CONSOLE_CURSOR_INFO* info);
BOOL SetConsoleCursorPosition(HANDLE console, COORD position);
BOOL WriteConsoleA(HANDLE console, const void* text, DWORD length, DWORD* written, void* reserved);
BOOL ReadConsoleOutputW(HANDLE console, CHAR_INFO* cells, COORD size, COORD from, SMALL_RECT* region);
BOOL WriteConsoleOutputW(HANDLE console, const CHAR_INFO* cells, COORD size, COORD from, SMALL_RECT* region);

namespace fake_windows {

constexpr int kCols = 80, kRows = 40;

struct Console {
  bool takes_vt = true;       // SetConsoleMode accepts VT processing
  bool prints_vt = false;     // and then shows VT as text, moving the cursor
  DWORD mode = 0x0003;        // processed output, wrapping at the end of a row
  CONSOLE_CURSOR_INFO cursor{25, TRUE};
  COORD position{15, 21};
  std::vector<WCHAR> chars = std::vector<WCHAR>(static_cast<std::size_t>(kCols) * kRows, L'.');
  std::vector<WORD> attributes = std::vector<WORD>(static_cast<std::size_t>(kCols) * kRows, 0x07);
  int reads_granted = -1;     // cell reads answered before the rest are refused; -1: all
  std::vector<std::string> calls;  // every call, in order
};

extern Console console;

}  // namespace fake_windows
