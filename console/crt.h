// What each backend provides under the C runtime's names: the writes behind
// consola_puts, consola_printf and consola_putchar, each at the console
// before it returns, so the text lands at the cell, and in the colour, that
// the console request before it set; the clock behind delay; and the pause
// reader caretshow waits with.
#pragma once

#include <cstdarg>
#include <ctime>

namespace consola::crt {

int puts(const char* text);  // text and one line end
int vprintf(const char* format, std::va_list args) __attribute__((format(printf, 1, 0)));
int putchar(int byte);        // one byte
std::clock_t clock();         // milliseconds since the process started

// One read as scanf("%d", value) consumes input: white space skipped (an
// empty line keeps waiting), an optional sign, the digits; the first byte
// that does not fit stays unread. A number beyond the range of int is
// stored clamped to INT_MIN or INT_MAX. Returns 1 when a number was stored,
// 0 when the input does not start with one, EOF at the end of input.
int scan_int(int* value);

}  // namespace consola::crt

namespace crt = consola::crt;
