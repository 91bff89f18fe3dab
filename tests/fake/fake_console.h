// The helpers' backend for their tests (console/backend.h): a console that
// keeps what it was last asked, and a clock that the test winds.
#pragma once

#include <cstdio>
#include <ctime>
#include <deque>
#include <ostream>
#include <string>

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
// The console given back its own (colours, cursor, title), in all.
extern int restores;

// The key source: a console that gives the keys scripted for it, or a
// file or a pipe; and what the key calls asked of it, a letter a call:
// E the key mode entered, L left, N a key read, K whether one waits asked,
// B a wait begun, W a wait ended, S whether a stream byte waits asked.
struct KeySource {
  bool console = true;         // false: standard input is `stream`
  bool switchable = true;      // false: the mode cannot be switched (a job in the background)
  std::deque<int> keys;        // at the console, in order
  bool stream_waiting = false; // what a stream answers when asked whether a byte waits
  std::FILE* stream = nullptr; // its bytes
  bool key_mode = false;       // whether the key mode is in force now
  bool read_in_key_mode = true;  // whether every key read, or asked for, had it in force
  std::string log;
};
extern KeySource key_source;

void reset();

}  // namespace fake
