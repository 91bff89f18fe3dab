// The runtime services on Windows: the C runtime's own, with standard output
// flushed after every write, so no text is held back past the console call
// that follows it.
//
// Only what every MinGW runtime has, so that the compilers of older IDEs
// link the library too: msvcrt.dll's and KERNEL32.dll's own exports. The
// standard streams are msvcrt's _iob (newer headers reach them through
// __acrt_iob_func, which msvcrt.dll lacks), and vprintf is msvcrt's by
// its symbol (MinGW's C++ headers put a printf of their own in its place).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include <consola/console.h>

#include "crt.h"
#include "pending.h"
#include "platform.h"
#include "scan.h"

#define CONSOLA_TEXT(x) #x
#define CONSOLA_SYMBOL(prefix, name) CONSOLA_TEXT(prefix) name
extern "C" int msvcrt_vprintf(const char* format, va_list args) __asm__(CONSOLA_SYMBOL(__USER_LABEL_PREFIX__, "vprintf"));

namespace consola {

namespace {

std::FILE* standard_input() { return &_iob[0]; }
std::FILE* standard_output() { return &_iob[1]; }

// What the console had when the program started, read before main runs
// (the program may set the title first, and SetConsoleTitleA is the
// console's own): consola_restablecer gives it back.
bool attribute_noted = false;
WORD attribute_at_start = 0;
bool cursor_noted = false;
CONSOLE_CURSOR_INFO cursor_at_start{};
bool title_noted = false;
char title_at_start[1024];

__attribute__((constructor)) void note_console_at_start() {
  HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(console, &info)) {
    attribute_noted = true;
    attribute_at_start = info.wAttributes;
  }
  cursor_noted = GetConsoleCursorInfo(console, &cursor_at_start) != 0;
  // A title that reads as empty is none to give back: set, it would take
  // from a terminal the title it shows for the program (Wine's console on
  // a terminal reads so, whatever the terminal shows).
  title_noted = GetConsoleTitleA(title_at_start, sizeof title_at_start) != 0;
}

}  // namespace

void before_request() {
  (void)std::fflush(standard_output());
}

namespace crt {

int puts(const char* text) {
  int result = std::puts(text);
  (void)std::fflush(standard_output());
  return result;
}

int vprintf(const char* format, va_list args) {
  int result = msvcrt_vprintf(format, args);
  (void)std::fflush(standard_output());
  return result;
}

int putchar(int byte) {
  int result = std::putchar(byte);
  (void)std::fflush(standard_output());
  return result;
}

std::clock_t clock() { return std::clock(); }

int scan_int(int* value) {
  ByteSource in{
      [](void*) { return std::getchar(); },
      [](int byte, void*) { (void)std::ungetc(byte, standard_input()); },
      nullptr,
  };
  return scan_decimal(in, value);
}

}  // namespace crt

}  // namespace consola

extern "C" void consola_restablecer(void) {
  consola::before_request();
  HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  if (consola::attribute_noted) SetConsoleTextAttribute(console, consola::attribute_at_start);
  if (consola::cursor_noted) consola::restore_cursor(console, &consola::cursor_at_start);
  if (consola::title_noted) SetConsoleTitleA(consola::title_at_start);
}
