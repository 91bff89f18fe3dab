// The tests' stand-in for <windows.h>: a console of the Windows API's
// shape, for the Windows cursor request built on this machine. It is the
// one header of the tree that the include path picks in place of another,
// by design: cursor_request.cpp includes <windows.h>, and its tests give it
// this one. Every call is recorded, reads too, and the console behaves as
// the test says (VT refused, VT printed as text, cell reads refused).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "backend.h"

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

// A console that shows what a console shows, both ways a host shows the
// cursor: a classic window shows the size SetConsoleCursorInfo set, but
// where a shape was written in VT since the size last changed, that shape
// (the same size set again leaves it); a pseudo console passes the shape
// on to its terminal. VT that is not processed is printed as text.
struct Console {
  bool takes_vt = true;       // SetConsoleMode accepts VT processing
  bool prints_vt = false;     // and then shows VT as text, moving the cursor
  DWORD mode = 0x0003;        // processed output, wrapping at the end of a row
  CONSOLE_CURSOR_INFO cursor{25, TRUE};
  COORD position{15, 21};
  std::vector<WCHAR> chars = std::vector<WCHAR>(static_cast<std::size_t>(kCols) * kRows, L'.');
  std::vector<WORD> attributes = std::vector<WORD>(static_cast<std::size_t>(kCols) * kRows, 0x07);
  int reads_granted = -1;     // cell reads answered before the rest are refused; -1: all
  char shape = 0;             // the last DECSCUSR shape processed ('1' block, '3' underline); 0: the host's own
  bool window_shows_size = true;  // a classic window shows the size, not the shape
  int calls = 0;              // every call
  int reads = 0;              // the calls that read the console
  std::string changes;        // per request: 'S' a shape written, 'Z' a size set, in order
};

extern Console console;

// What each host shows of the cursor: "70 shown", "underline hidden".
std::string window_cursor();
std::string terminal_cursor();

}  // namespace fake_windows
