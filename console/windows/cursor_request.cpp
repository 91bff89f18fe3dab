// The cursor request on Windows, for every host a console program runs in
// (docs/windows.md gives the hosts and their rules): the size as a cursor
// shape in VT, which a pseudo console passes on, then SetConsoleCursorInfo,
// which a classic console window shows, with the size made to change where
// a shape could be left showing. What the requests learn of the console is
// kept for the rest of the run, as every console call is a round trip.
#include "cursor_request.h"
#include "give_back.h"

#include <windows.h>

#include "cursor_shape.h"

namespace consola {

namespace {

// The cells a shape's bytes cover where a console prints them.
constexpr SHORT SHAPE_CELLS = BLINKING_BLOCK.size();
static_assert(BLINKING_UNDERLINE.size() == SHAPE_CELLS);
static_assert(DEFAULT_SHAPE.size() == SHAPE_CELLS);

// How the console's host takes a shape written in VT: decided at the first
// requests (host_after_mode, host_after_shape), and kept for the run, as
// every console call is a round trip.
enum class Host {
  unknown,     // nothing asked yet
  without_vt,  // VT processing refused (Windows before 10, the legacy console): the size alone
  takes_vt,    // VT processing taken; whether a shape moves the cursor not seen yet
  shows_vt,    // a shape changes the cursor and prints nothing (a real Windows console)
  prints_vt,   // a shape printed as text, or counted as cells (Wine): the cells put back after each
};
Host host = Host::unknown;
DWORD host_mode = 0;  // the console's output mode, read at the first request, given back after each shape

// What the requests last set: the same shape is not written twice, and the
// size is made to change only where a shape was written since it last did.
std::string_view shape_set;
DWORD size_set = 0;  // 0: not known yet
bool shape_since_size = false;

Host host_after_mode(HANDLE console) {
  return GetConsoleMode(console, &host_mode) ? Host::takes_vt : Host::without_vt;
}

// Whether the first shape written moved the cursor; where that cannot be
// read, it is still not known.
Host host_after_shape(HANDLE console, COORD before) {
  CONSOLE_SCREEN_BUFFER_INFO after;
  if (!GetConsoleScreenBufferInfo(console, &after)) return Host::takes_vt;
  const bool moved = after.dwCursorPosition.X != before.X || after.dwCursorPosition.Y != before.Y;
  return moved ? Host::prints_vt : Host::shows_vt;
}

// The most cells, from the start of a row, that a repair puts back: a
// cursor further right than this gets no shape where the shape moves it.
constexpr SHORT ROW_CELLS_MAX = 512;

// Writes the shape in VT, with VT processing on for that write only. Some
// consoles take the mode and then print the bytes as text (Wine's console
// window), or pass them on and count them as cells written all the same
// (Wine's console on a terminal): there the cells the bytes covered get
// back what they held, and the cursor its place. So until a shape has
// shown that the console does not move the cursor (a real Windows console),
// the cells are read first, and where they cannot be read no shape goes
// out: the size alone is sent, as to a console without VT. (A shape written
// at the end of a row would spill into the next, which is not put back;
// the programs never change the cursor there.)
//
// Wine's console on a terminal also loses track of where the terminal's
// cursor stands, by the cells it counted, and moves it from there to
// repaint what changed, visible or hidden: from the wrong cell, its repaint
// of the shape's cells would erase text before them. So the repair puts
// back the row from its start, which Wine reaches with a CR whatever it
// believes, and the two are in step before any cell of the row is drawn.
void send_shape(HANDLE console, std::string_view shape) {
  if (shape == shape_set) return;
  if (host == Host::unknown) host = host_after_mode(console);
  if (host == Host::without_vt) return;
  // Refused once (Windows before 10, the legacy console), never asked again.
  if (!SetConsoleMode(console, host_mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
    host = Host::without_vt;
    return;
  }
  CONSOLE_SCREEN_BUFFER_INFO before{};
  CHAR_INFO cells[ROW_CELLS_MAX];
  SMALL_RECT region{};
  COORD row{};  // the cells from the row's start to the shape's last
  if (host != Host::shows_vt) {
    bool kept = GetConsoleScreenBufferInfo(console, &before) != 0 &&
                before.dwCursorPosition.X <= ROW_CELLS_MAX - SHAPE_CELLS;
    if (kept) {
      const COORD at = before.dwCursorPosition;
      row = COORD{static_cast<SHORT>(at.X + SHAPE_CELLS), 1};
      region = SMALL_RECT{0, at.Y, static_cast<SHORT>(row.X - 1), at.Y};
      kept = ReadConsoleOutputW(console, cells, row, COORD{0, 0}, &region) != 0;
    }
    if (!kept) {
      SetConsoleMode(console, host_mode);
      return;
    }
  }
  DWORD written = 0;
  WriteConsoleA(console, shape.data(), SHAPE_CELLS, &written, nullptr);
  SetConsoleMode(console, host_mode);
  shape_set = shape;
  shape_since_size = true;

  if (host == Host::takes_vt) host = host_after_shape(console, before.dwCursorPosition);
  // Put back what was read, unless the console is known to have printed
  // nothing (where that could not be told, putting the cells back does no
  // harm).
  if (host != Host::shows_vt) {
    WriteConsoleOutputW(console, cells, row, COORD{0, 0}, &region);
    ::SetConsoleCursorPosition(console, before.dwCursorPosition);
  }
}

// The size and visibility, after the shape: the size made to change where
// a shape could be left showing.
BOOL set_size(HANDLE console, const CONSOLE_CURSOR_INFO* info) {
  if (size_set == 0) {
    CONSOLE_CURSOR_INFO current;
    if (GetConsoleCursorInfo(console, &current)) size_set = current.dwSize;
  }
  if (size_set == info->dwSize && shape_since_size) {
    CONSOLE_CURSOR_INFO other = *info;
    other.dwSize = info->dwSize == 1 ? 2 : info->dwSize - 1;
    SetConsoleCursorInfo(console, &other);
  }
  const BOOL accepted = SetConsoleCursorInfo(console, info);
  if (accepted) {
    size_set = info->dwSize;
    shape_since_size = false;
  }
  return accepted;
}

}  // namespace

BOOL set_cursor_info(HANDLE console, const CONSOLE_CURSOR_INFO* info) {
  if (info == nullptr) return FALSE;  // no record to hand on
  give_back::enter();
  BOOL done = FALSE;
  if (info->dwSize < 1 || info->dwSize > 100) {
    done = SetConsoleCursorInfo(console, info);  // the console refuses it; no shape goes out either
  } else {
    send_shape(console, cursor_shape(info->dwSize));
    done = set_size(console, info);
  }
  give_back::leave();
  return done;
}

void restore_cursor(HANDLE console, const CONSOLE_CURSOR_INFO* info) {
  if (!shape_set.empty()) send_shape(console, DEFAULT_SHAPE);
  (void)set_size(console, info);
}

}  // namespace consola
