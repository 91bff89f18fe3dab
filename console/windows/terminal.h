// What the Windows backend's files share: standard output as found once
// (a console or not) and msvcrt's stdout, and the clock, the
// performance counter from the program's start (terminal.cpp).
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>

namespace consola {

// The console at standard output, or null where it is a file or a pipe:
// asked once, since the programs never change it.
HANDLE console_output();

// msvcrt's own stdout, which the program's printf writes to.
std::FILE* standard_output();

// The performance counter's ticks since the program started, and how many
// it counts in a second.
long long ticks_since_start();
long long ticks_per_second();

}  // namespace consola
