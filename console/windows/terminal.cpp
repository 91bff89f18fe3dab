// Standard output as found once, msvcrt's stdout, and the clock. Only
// what every MinGW runtime has, so that the compilers of older IDEs link
// the library too: msvcrt.dll's and KERNEL32.dll's own exports. The
// standard streams are msvcrt's _iob (newer headers reach them through
// __acrt_iob_func, which msvcrt.dll lacks); stdin is runtime.cpp's.
#include "terminal.h"


namespace consola {

namespace {

// The performance counter when the program started, the zero of
// consola_milisegundos.
LARGE_INTEGER start_count;

// Before main runs.
__attribute__((constructor)) void note_start() { QueryPerformanceCounter(&start_count); }

}  // namespace

HANDLE console_output() {
  static const HANDLE console = [] {
    HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return GetConsoleMode(h, &mode) ? h : nullptr;
  }();
  return console;
}

std::FILE* standard_output() { return &_iob[1]; }

long long ticks_since_start() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart - start_count.QuadPart;
}

long long ticks_per_second() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
}

}  // namespace consola
