// The runtime services on Windows: the C runtime's own, with standard output
// flushed after every write, so no text is held back past the console call
// that follows it.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "crt.h"
#include "scan.h"

namespace crt {

int puts(const char* text) {
  int result = std::puts(text);
  (void)std::fflush(stdout);
  return result;
}

int vprintf(const char* format, va_list args) {
  // msvcrt's own printf: MinGW's C++ headers put a printf of their own in
  // its place.
  int result = __ms_vprintf(format, args);
  (void)std::fflush(stdout);
  return result;
}

int printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = vprintf(format, args);
  va_end(args);
  return result;
}

int putchar(int byte) {
  int result = std::putchar(byte);
  (void)std::fflush(stdout);
  return result;
}

std::clock_t clock() { return std::clock(); }

int scan_int(int* value) {
  ByteSource in{
      [](void*) { return std::getchar(); },
      [](int byte, void*) { (void)std::ungetc(byte, stdin); },
      nullptr,
  };
  return scan_decimal(in, value);
}

}  // namespace crt
