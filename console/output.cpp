// The console's own output under the names a program of one's own calls it
// by: the runtime services that caretshow and loadbar write with.
#include <cstdarg>

#include "console.h"

int consola_puts(const char* text) { return crt::puts(text); }

int consola_putchar(int byte) { return crt::putchar(byte); }

int consola_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int length = crt::vprintf(format, args);
  va_end(args);
  return length;
}
