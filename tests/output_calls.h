// The library's own output calls as one table, run on both builds: what
// each call returns, and what it sends. To a pipe the bytes go as written
// (on Windows the C library's text mode makes a line end CR LF); to a
// UTF-8 terminal on POSIX each byte above 127 is the character it is in
// the output code page. The formatting buffer's edges are here too: 4095
// characters fit it, 4096 do not.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

#include <string>

#include "consola/console.h"

namespace output_calls {

struct Row {
  const char* name;
  int (*call)();
  int result;
  bool on_terminal;     // a UTF-8 terminal on POSIX; these rows are POSIX's alone
  std::string posix;    // what it sends on POSIX
  std::string windows;  // what it sends to a pipe on Windows
};

inline const std::string kFits(4095, 'f');
inline const std::string kOver(4096, 'o');

inline const Row kRows[] = {
    {"puts, with its line end", [] { return consola_puts("hola"); }, 0, false, "hola\n", "hola\r\n"},
    {"printf, its arguments", [] { return consola_printf("n=%d %s", 42, "y"); }, 6, false, "n=42 y", "n=42 y"},
    {"printf, as much as its buffer holds", [] { return consola_printf("%s", kFits.c_str()); }, 4095, false, kFits,
     kFits},
    {"printf, more than its buffer holds", [] { return consola_printf("%s", kOver.c_str()); }, 4096, false, kOver,
     kOver},
    {"putchar 255", [] { return consola_putchar(255); }, 255, false, "\xff", "\xff"},
    {"putchar 219", [] { return consola_putchar(219); }, 219, false, "\xdb", "\xdb"},
    {"putchar takes the low byte", [] { return consola_putchar('A' + 256); }, 'A', false, "A", "A"},
    {"putchar 219 on a terminal", [] { return consola_putchar(219); }, 219, true, "█", ""},
    {"printf 437 on a terminal", [] { return consola_printf("A\xa4o"); }, 3, true, "Año", ""},
    {"printf 850 on a terminal", [] { return SetConsoleOutputCP(850) == 1 ? consola_printf("\xb5rbol") : -2; }, 5,
     true, "Árbol", ""},
    {"printf UTF-8 on a terminal",
     [] { return SetConsoleOutputCP(65001) == 1 ? consola_printf("Año") : -2; }, 4, true, "Año", ""},
    {"puts UTF-8, a code page refused first",
     [] {
       return SetConsoleOutputCP(1252) == 0 && GetConsoleOutputCP() == 437 && SetConsoleOutputCP(65001) == 1
                  ? consola_puts("ñ")
                  : -2;
     },
     0, true, "ñ\r\r\n", ""},  // CR LF, and the terminal driver's own CR before the LF
};

}  // namespace output_calls
