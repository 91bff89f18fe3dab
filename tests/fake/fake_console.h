// The helpers' backend for their tests (console/backend.h): a console that
// keeps what it was last asked, and a clock that the test winds.
#pragma once

#include <ctime>
#include <ostream>

#include "backend.h"

namespace fake {

// What the console holds: the cell the next character lands in, the
// cursor as asked (size unchecked, as the helpers pass it on), and the
// attribute of the text written next.
struct Screen {
  int x = 0;
  int y = 0;
  unsigned cursor_size = 25;
  bool cursor_shown = true;
  int attribute = 0x07;
  int clears = 0;  // times the screen was cleared
  bool operator==(const Screen&) const = default;
};
void PrintTo(const Screen& s, std::ostream* os);

extern Screen screen;

// How the requests reached it: each on a handle fetched for it alone (the
// standard-output handle is fetched anew at every call, never kept), and
// each after what stdout held was sent.
extern int requests;
extern int on_a_stale_handle;
extern int before_stdout_was_sent;

// Each clock reading returns clock_now, then adds clock_step to it.
extern std::clock_t clock_now;
extern std::clock_t clock_step;
extern int clock_readings;

// The window's size, as window_size reads it; the sleeps asked, in all.
extern consola::COORD window;
extern long long slept_ms;

void reset();

}  // namespace fake
