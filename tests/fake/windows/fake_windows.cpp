/*
 * Plays a Windows console in memory: the API functions count their calls and read or change one
 * global Console, whichever handle they are given. Written text lands in its cells or, when VT is
 * processed, may set the cursor's shape. Sizes and shapes set are also noted in order in
 * `changes`. From that same state, window_cursor() and terminal_cursor() tell what a classic
 * window and a terminal would show.
 */
#include <windows.h>

#include <string_view>

namespace fake_windows {

Console console;

namespace {

// Cells lie row by row: (15, 21) is 21 * 80 + 15 = 1695. The position must be inside the grid.
std::size_t index(COORD c) { return static_cast<std::size_t>(c.Y) * kCols + static_cast<std::size_t>(c.X); }

// The cells of a region of one row, clipped to the row, as the console
// clips it.
void clip(SMALL_RECT* region) {
  // Changes the caller's own region, which thus tells how far the transfer went: Left 78 and Right
  // 85 come back as 78 and 79, two cells.
  if (region->Right >= kCols) region->Right = kCols - 1;
}

void call() { ++console.calls; }
void read() {
  ++console.calls;
  ++console.reads;
}

std::string visibility() { return console.cursor.bVisible ? " shown" : " hidden"; }

std::string shape_name(char shape) {
  return shape == '1' ? "block" : shape == '3' ? "underline" : shape == 0 ? "own" : std::string("shape ") + shape;
}

}  // namespace

std::string window_cursor() {
  return (console.window_shows_size ? std::to_string(console.cursor.dwSize) : shape_name(console.shape)) +
         visibility();
}

std::string terminal_cursor() { return shape_name(console.shape) + visibility(); }

}  // namespace fake_windows

using fake_windows::console;

BOOL GetConsoleMode(HANDLE, DWORD* mode) {
  fake_windows::read();
  *mode = console.mode;
  return TRUE;
}

BOOL SetConsoleMode(HANDLE, DWORD mode) {
  fake_windows::call();
  // Refused before the mode is stored, so a later GetConsoleMode still gives the old one. A mode
  // without the VT bit is accepted either way.
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 && !console.takes_vt) return FALSE;
  console.mode = mode;
  return TRUE;
}

BOOL GetConsoleScreenBufferInfo(HANDLE, CONSOLE_SCREEN_BUFFER_INFO* info) {
  fake_windows::read();
  *info = CONSOLE_SCREEN_BUFFER_INFO{};
  info->dwSize = COORD{fake_windows::kCols, fake_windows::kRows};
  info->dwCursorPosition = console.position;
  info->wAttributes = 0x07;
  return TRUE;
}

BOOL GetConsoleCursorInfo(HANDLE, CONSOLE_CURSOR_INFO* info) {
  fake_windows::read();
  *info = console.cursor;
  return TRUE;
}

BOOL SetConsoleCursorInfo(HANDLE, const CONSOLE_CURSOR_INFO* info) {
  fake_windows::call();
  // A refused size leaves the cursor and `changes` alone, and shows in `calls` only.
  if (info->dwSize < 1 || info->dwSize > 100) return FALSE;
  console.changes += 'Z';
  // Compared before the cursor is overwritten. With an underline written at size 25, setting 25
  // and hidden shows "underline hidden" in a window, while 70 and hidden shows "70 hidden".
  if (info->dwSize != console.cursor.dwSize) console.window_shows_size = true;
  console.cursor = *info;
  return TRUE;
}

BOOL SetConsoleCursorPosition(HANDLE, COORD position) {
  fake_windows::call();
  console.position = position;
  return TRUE;
}

BOOL WriteConsoleA(HANDLE, const void* text, DWORD length, DWORD* written, void*) {
  fake_windows::call();
  const std::string_view bytes(static_cast<const char*>(text), length);
  const bool as_text = (console.mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0 || console.prints_vt;
  if (as_text) {
    for (char c : bytes) {
      if (c == '\r') {
        console.position.X = 0;
        continue;
      }
      // An escape byte lands in a cell like any other character here; just the carriage return
      // moves without printing. The cell keeps its attribute.
      console.chars[fake_windows::index(console.position)] = static_cast<unsigned char>(c);
      // A character in column 79 sends the cursor to column 0 of the next row at once.
      if (++console.position.X == fake_windows::kCols) {
        console.position.X = 0;
        ++console.position.Y;
      }
    }
  } else if (bytes.size() == 5 && bytes.substr(0, 2) == "\x1b[" && bytes.substr(3) == " q") {
    // Reached just for the five bytes ESC [ digit space q. Other sequences change nothing, yet the
    // call still succeeds and reports its full length.
    console.changes += 'S';  // DECSCUSR: the shape shows, in a window until the size changes
    // Shape '0' hands the cursor back to the host. It is stored as 0, which reads as "own", and a
    // window shows the size again.
    console.shape = bytes[2] == '0' ? '\0' : bytes[2];
    console.window_shows_size = bytes[2] == '0';
  }
  *written = length;
  return TRUE;
}

BOOL ReadConsoleOutputW(HANDLE, CHAR_INFO* cells, COORD, COORD, SMALL_RECT* region) {
  fake_windows::read();
  // With 1 granted, the first read succeeds and the second is refused, its cells and region
  // untouched; a negative count never runs out. Refused reads are counted too.
  if (console.reads_granted == 0) return FALSE;
  if (console.reads_granted > 0) --console.reads_granted;
  fake_windows::clip(region);
  for (SHORT x = region->Left; x <= region->Right; ++x) {
    // Only the region's top row is read. The buffer's size and origin are ignored, so the caller's
    // first cell receives column Left.
    const std::size_t i = fake_windows::index(COORD{x, region->Top});
    cells[x - region->Left].Char.UnicodeChar = console.chars[i];
    cells[x - region->Left].Attributes = console.attributes[i];
  }
  return TRUE;
}

// Puts back characters and attributes together, from a buffer laid out as for the read above, and
// does not move the cursor.
BOOL WriteConsoleOutputW(HANDLE, const CHAR_INFO* cells, COORD, COORD, SMALL_RECT* region) {
  fake_windows::call();
  fake_windows::clip(region);
  for (SHORT x = region->Left; x <= region->Right; ++x) {
    const std::size_t i = fake_windows::index(COORD{x, region->Top});
    console.chars[i] = cells[x - region->Left].Char.UnicodeChar;
    console.attributes[i] = cells[x - region->Left].Attributes;
  }
  return TRUE;
}

// The give-back's lock around each request, which a test of one thread
// never waits for.
namespace consola::give_back {
void enter() {}
void leave() {}
}  // namespace consola::give_back
