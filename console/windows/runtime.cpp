// The C runtime's services on Windows: the library's output calls, to the
// console through the writer and to a file or a pipe through msvcrt; the
// clock and the sleep, on the performance counter; and standard input, as
// the pause reader reads it. The formatting is msvcrt's; files and pipes
// get the C runtime's bytes. vprintf is msvcrt's by its symbol (MinGW's C++
// headers put a printf of their own in its place).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "backend.h"
#include "format.h"
#include "scan.h"
#include "terminal.h"
#include "writer.h"

#define CONSOLA_TEXT(x) #x
#define CONSOLA_SYMBOL(prefix, name) CONSOLA_TEXT(prefix) name
extern "C" int msvcrt_vprintf(const char* format, va_list args) __asm__(CONSOLA_SYMBOL(__USER_LABEL_PREFIX__, "vprintf"));
extern "C" int msvcrt_vsnprintf(char* buffer, std::size_t count, const char* format, va_list args)
    __asm__(CONSOLA_SYMBOL(__USER_LABEL_PREFIX__, "_vsnprintf"));
extern "C" int msvcrt_vscprintf(const char* format, va_list args) __asm__(CONSOLA_SYMBOL(__USER_LABEL_PREFIX__, "_vscprintf"));

namespace consola::crt {

std::FILE* standard_input() { return &_iob[0]; }

int puts(const char* text) {
  if (HANDLE console = console_output()) {
    write_console(console, text, std::strlen(text));
    write_console(console, "\n", 1);
    return 0;
  }
  int result = std::puts(text);
  (void)std::fflush(standard_output());
  return result;
}

// To a console, formatted by msvcrt (format.h).
int vprintf(const char* format, va_list args) {
  if (console_output() == nullptr) {
    int result = msvcrt_vprintf(format, args);
    (void)std::fflush(standard_output());
    return result;
  }
  // Called, not taken by address: a 64-bit build would reach an imported
  // function's address through a symbol of its own (.refptr).
  const Formatter msvcrt{
      [](char* buffer, std::size_t size, const char* text, va_list values) {
        return msvcrt_vsnprintf(buffer, size, text, values);
      },
      [](const char* text, va_list values) { return msvcrt_vscprintf(text, values); },
  };
  return format_and_send(
      msvcrt, [](const char* text, std::size_t size) { write_console(console_output(), text, size); }, format, args);
}

int putchar(int byte) {
  const char c = static_cast<char>(byte);
  if (HANDLE console = console_output()) {
    write_console(console, &c, 1);
    return static_cast<unsigned char>(c);
  }
  int result = std::putchar(byte);
  (void)std::fflush(standard_output());
  return result;
}

std::clock_t clock() { return std::clock(); }

// In double: exact to the millisecond for years of ticks, no product
// overflows, and no 64-bit division helper is needed on 32-bit Windows.
long milliseconds() {
  return static_cast<long>(static_cast<double>(ticks_since_start()) * 1000.0 /
                           static_cast<double>(ticks_per_second()));
}

// Sleep, until the performance counter says: Sleep may end up to a tick
// of the system's timer early.
void sleep(int ms) {
  const long long frequency = ticks_per_second();
  const long long end = ticks_since_start() + static_cast<long long>(ms) * frequency / 1000 + 1;
  for (long long now = ticks_since_start(); now < end; now = ticks_since_start()) {
    const long long left_ms = (end - now) * 1000 / frequency;
    Sleep(static_cast<DWORD>(left_ms > 0 ? left_ms : 0));
  }
}

int scan_int(int* value) {
  ByteSource in{
      [](void*) { return std::getchar(); },
      [](int byte, void*) { (void)std::ungetc(byte, standard_input()); },
      nullptr,
  };
  return scan_decimal(in, value);
}

}  // namespace consola::crt
