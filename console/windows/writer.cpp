// The writer to the console. Where standard output is a console, the
// library's own output (consola_puts, consola_printf, consola_putchar: both
// programs') goes to it with WriteConsoleA, which the console reads in its
// output code page, as Windows reads every write; Wine's msvcrt would read
// the C runtime's writes in the ANSI code page (1252), and show a box as
// ÉÍ». Standard output is flushed after every write of the C runtime's, so
// no text is held back past the console call that follows it; each write
// is at the console as it is made, and nothing is gathered.
#include "writer.h"

#include "backend.h"
#include "give_back.h"
#include "terminal.h"

namespace consola {

// Each line end as CR LF, as the C runtime's text mode sends it: a console
// left without its automatic return still starts the next line at column 0.
void write_console(HANDLE console, const char* text, std::size_t size) {
  give_back::enter();
  char chunk[512];
  std::size_t used = 0;
  auto flush = [&] {
    DWORD written = 0;
    if (used != 0) WriteConsoleA(console, chunk, static_cast<DWORD>(used), &written, nullptr);
    used = 0;
  };
  for (std::size_t i = 0; i < size; ++i) {
    if (used + 2 > sizeof chunk) flush();
    if (text[i] == '\n') chunk[used++] = '\r';
    chunk[used++] = text[i];
  }
  flush();
  give_back::leave();
}

void flush_stdout() { (void)std::fflush(standard_output()); }

void gather_output(bool) {}
void send_all() { flush_stdout(); }

}  // namespace consola
