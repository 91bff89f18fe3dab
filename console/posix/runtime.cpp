// The C runtime's services on POSIX: the library's output calls, through
// the one writer; the clock and the sleep, on the monotonic clock; and
// standard input, as the pause reader and the key calls read it.
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "backend.h"
#include "format.h"
#include "scan.h"
#include "terminal.h"
#include "writer.h"

namespace consola {

namespace {

// Standard input, read as the C runtime's stream would be: through a buffer
// of its own, so a byte the pause reader leaves stays for the next pause,
// and with the end of input, once seen, kept.
struct Input {
  char buffer[4096];
  std::size_t next = 0;
  std::size_t end = 0;
  bool ended = false;
};
Input input;

// Whether a read of nothing from standard input may mean only that nothing
// has been typed yet: a terminal out of line mode (with MIN 0 it returns at
// once when no key is waiting). In line mode a read of nothing is Ctrl-D.
bool reads_nothing_while_waiting() {
  termios t{};
  return tcgetattr(STDIN_FILENO, &t) == 0 && (t.c_lflag & ICANON) == 0;
}

int next_byte(void*) {
  bool waited = false;  // the terminal has just said it can be read
  while (input.next == input.end) {
    if (input.ended) return EOF;
    ssize_t n = read(STDIN_FILENO, input.buffer, sizeof input.buffer);
    if (n > 0) {
      input.next = 0;
      input.end = static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if ((n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) ||
               (n == 0 && !waited && reads_nothing_while_waiting())) {
      wait_ready(STDIN_FILENO, false);  // no input yet is not the end of it
      waited = true;
    } else {
      input.ended = true;  // the end (on a terminal that said it was ready: a hangup), or a failure
    }
  }
  return static_cast<unsigned char>(input.buffer[input.next++]);
}

// The reader pushes back only the byte it has just read.
void push_back(int, void*) { --input.next; }

// When the process started, for the clock.
const long long process_start_ns = monotonic_ns();

}  // namespace

namespace crt {

std::FILE* standard_input() { return stdin; }

int puts(const char* text) {
  send_text(text, "\n");
  return 0;
}

int vprintf(const char* format, va_list args) {
  const Formatter c99{
      [](char* buffer, std::size_t size, const char* text, va_list values) {
        return std::vsnprintf(buffer, size, text, values);
      },
      [](const char* text, va_list values) { return std::vsnprintf(nullptr, 0, text, values); },
  };
  return format_and_send(
      c99, [](const char* text, std::size_t size) { send_text(std::string_view(text, size)); }, format, args);
}

int putchar(int byte) {
  char c = static_cast<char>(byte);
  send_text(std::string_view(&c, 1));
  return static_cast<unsigned char>(c);
}

std::clock_t clock() {
  return static_cast<std::clock_t>((monotonic_ns() - process_start_ns) / 1000000);  // whole milliseconds, rounded down
}

long milliseconds() { return static_cast<long>((monotonic_ns() - process_start_ns) / 1000000); }

// nanosleep until the monotonic clock says: a signal handled meanwhile
// ends a nanosleep early, and macOS has no clock_nanosleep.
void sleep(int ms) {
  const long long end = monotonic_ns() + static_cast<long long>(ms) * 1000000;
  for (long long left = end - monotonic_ns(); left > 0; left = end - monotonic_ns()) {
    timespec t{};
    t.tv_sec = static_cast<time_t>(left / 1000000000LL);
    t.tv_nsec = static_cast<long>(left % 1000000000LL);
    (void)nanosleep(&t, nullptr);
  }
}

int scan_int(int* value) { return scan_decimal(ByteSource{next_byte, push_back, nullptr}, value); }

}  // namespace crt

}  // namespace consola
