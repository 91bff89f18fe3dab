// Text formatted as printf formats it, for both backends' vprintf: into a
// buffer of fixed size, so that only text longer than it takes memory from
// the heap, and where there is none, what fits goes out. Each C runtime's
// own formatter does the formatting, as each tells the length its own way.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace consola {

struct Formatter {
  // Formats into `buffer` of `size` bytes: where the text fits, its length
  // (C99's vsnprintf says the whole length where it does not, msvcrt's
  // _vsnprintf -1; either is taken for text that does not fit).
  int (*format)(char* buffer, std::size_t size, const char* format, va_list args);
  // The text's whole length, or a negative number where it cannot be made.
  int (*length)(const char* format, va_list args);
};

// Formats the text and gives it to `send`; its length, or a negative
// number where it cannot be formatted, and then nothing is sent.
int format_and_send(const Formatter& formatter, void (*send)(const char* text, std::size_t size), const char* format,
                    va_list args);

}  // namespace consola
