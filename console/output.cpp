// The console's own output under the names a program of one's own calls it
// by: the runtime services that caretshow and loadbar write with. Like
// every call here, each first sends what the program's stdout holds.
#include <cstdarg>

#include <consola/console.h>

#include "backend.h"

using namespace consola;

int consola_puts(const char* text) {
  flush_stdout();
  return crt::puts(text);
}

int consola_putchar(int byte) {
  flush_stdout();
  return crt::putchar(byte);
}

int consola_printf(const char* format, ...) {
  flush_stdout();
  va_list args;
  va_start(args, format);
  const int length = crt::vprintf(format, args);
  va_end(args);
  return length;
}
