// The cursor request on Windows, for every host a console program runs in.
//
// A classic console window shows the size SetConsoleCursorInfo sets, as a
// share of the cell. A pseudo console (Windows Terminal, also as Windows
// 11's default terminal; VS Code, WezTerm, Alacritty, OpenSSH sessions and
// the rest) never passes a size on, but passes VT on: there the size must
// go as a cursor shape (DECSCUSR). No variable says reliably which host is
// there, so the request serves both, in the order the classic console
// needs: the shape first, then the size, made to change, since a
// SetConsoleCursorInfo that changes the size puts a classic console's
// cursor back to the sized kind whatever shape VT set, while the same size
// leaves the shape in place.
#include <windows.h>

#include "cursor_shape.h"

namespace {

// The cells a shape's bytes cover where a console prints them.
constexpr DWORD SHAPE_CELLS = BLINKING_BLOCK.size();
static_assert(BLINKING_UNDERLINE.size() == SHAPE_CELLS);

// Writes the shape in VT, with VT processing on for that write only. Some
// consoles take the mode and then print the bytes as text (Wine's console
// window), or pass them on and count them as cells written all the same
// (Wine's console on a terminal): where the cursor has moved, the cells
// the bytes covered get back what they held, and the cursor its place. A
// real Windows console does not move the cursor, so there this costs one
// read of a few cells.
void send_shape(HANDLE console, std::string_view shape) {
  DWORD mode = 0;
  if (!GetConsoleMode(console, &mode) || !SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    return;  // no VT here (Windows before 10): the size alone, as always
  }
  CONSOLE_SCREEN_BUFFER_INFO before;
  WCHAR chars[SHAPE_CELLS];
  WORD attributes[SHAPE_CELLS];
  DWORD kept = 0;
  const bool known = GetConsoleScreenBufferInfo(console, &before) != 0;
  if (known) {
    DWORD read = 0;
    if (ReadConsoleOutputCharacterW(console, chars, SHAPE_CELLS, before.dwCursorPosition, &kept) &&
        ReadConsoleOutputAttribute(console, attributes, SHAPE_CELLS, before.dwCursorPosition, &read)) {
      kept = kept < read ? kept : read;
    } else {
      kept = 0;
    }
  }
  DWORD written = 0;
  WriteConsoleA(console, shape.data(), static_cast<DWORD>(shape.size()), &written, nullptr);
  SetConsoleMode(console, mode);

  CONSOLE_SCREEN_BUFFER_INFO after;
  if (known && GetConsoleScreenBufferInfo(console, &after) &&
      (after.dwCursorPosition.X != before.dwCursorPosition.X ||
       after.dwCursorPosition.Y != before.dwCursorPosition.Y)) {
    // Wine's on a terminal also loses track of where the terminal's cursor
    // stands, and moves it by what it believes: the start of the row, which
    // it reaches with a CR, puts the two in step before the cells go back.
    const COORD row_start{0, before.dwCursorPosition.Y};
    SetConsoleCursorPosition(console, row_start);
    DWORD put = 0;
    WriteConsoleOutputCharacterW(console, chars, kept, before.dwCursorPosition, &put);
    WriteConsoleOutputAttribute(console, attributes, kept, before.dwCursorPosition, &put);
    SetConsoleCursorPosition(console, before.dwCursorPosition);
  }
}

}  // namespace

BOOL set_cursor_info(HANDLE console, const CONSOLE_CURSOR_INFO* info) {
  if (info == nullptr || info->dwSize < 1 || info->dwSize > 100) {
    return SetConsoleCursorInfo(console, info);  // the console refuses it; no shape goes out either
  }
  send_shape(console, cursor_shape(info->dwSize));
  CONSOLE_CURSOR_INFO current;
  if (GetConsoleCursorInfo(console, &current) && current.dwSize == info->dwSize) {
    CONSOLE_CURSOR_INFO other = *info;
    other.dwSize = info->dwSize == 1 ? 2 : info->dwSize - 1;
    SetConsoleCursorInfo(console, &other);
  }
  return SetConsoleCursorInfo(console, info);
}
