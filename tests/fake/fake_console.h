// A console that records what the helpers ask of it, and a clock that the
// test winds.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace fake {

// One line per request, e.g. "GetStdHandle(STD_OUTPUT_HANDLE) = h1" or
// "SetConsoleCursorPosition(h1, 10, 30)". Each GetStdHandle hands out a new
// handle, so a helper that kept an old one shows up.
extern std::vector<std::string> requests;

// Each clock reading returns clock_now, then adds clock_step to it.
extern std::clock_t clock_now;
extern std::clock_t clock_step;
extern int clock_readings;

void reset();

}  // namespace fake
