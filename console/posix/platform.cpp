// The console services on a POSIX terminal. Every request is one write of
// the bytes that vt.h builds; text goes out through the same unbuffered
// path, so each byte is at the terminal before the next request or read.
// Requests and text take no memory from the heap: their bytes are built in
// fixed buffers, so when memory runs short the programs still write
// everything and never abort. Only two things may use the heap, and both
// do without when there is none: the locale probe, once at start, and a
// printf whose result is longer than its 4 KiB buffer.
//
// A guest in the program: the program's locale, signal dispositions and
// signal mask are as it left them after every call.
//
// Only interfaces that POSIX headers declare without extensions, as macOS
// and the BSDs have them: newlocale and nl_langinfo_l for the codeset,
// select to wait on the terminal.
#include <langinfo.h>
#if defined(__APPLE__)
#include <xlocale.h>  // newlocale and nl_langinfo_l
#endif
#include <locale.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "backend.h"
#include "scan.h"
#include "sequences.h"
#include "terminal.h"
#include "text.h"
#include "vt.h"

namespace consola {

namespace {

const char* environment(const char* name) { return std::getenv(name); }  // NOLINT(concurrency-mt-unsafe): one thread

// The codeset of the environment's locale, which says what the terminal
// reads, as the C library reads it: in a locale object of the library's
// own, so the program's locale stays as it is. Where the locale cannot be
// loaded (not installed, or no memory left for it), its name says.
vt::Output probe_output() {
  const bool is_terminal = isatty(STDOUT_FILENO) == 1;
  const char* term = environment("TERM");
  locale_t environment_locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (environment_locale == static_cast<locale_t>(nullptr)) {
    return vt::output_for(is_terminal, term,
                          vt::codeset_named(environment("LC_ALL"), environment("LC_CTYPE"), environment("LANG")));
  }
  const vt::Output out = vt::output_for(is_terminal, term, nl_langinfo_l(CODESET, environment_locale));
  freelocale(environment_locale);
  return out;
}

}  // namespace

const vt::Output& output() {
  static const vt::Output out = probe_output();
  return out;
}

// select, because some systems' poll does not take terminals.
bool wait_ready(int fd, bool for_writing, int timeout_ms) {
  for (;;) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(fd, &set);
    timeval timeout{};
    timeout.tv_sec = timeout_ms / 1000;
    timeout.tv_usec = static_cast<suseconds_t>(timeout_ms % 1000) * 1000;
    const int n = select(fd + 1, for_writing ? nullptr : &set, for_writing ? &set : nullptr, nullptr,
                         timeout_ms < 0 ? nullptr : &timeout);
    if (n >= 0 || errno != EINTR) return n > 0;
  }
}

long long monotonic_ms() {
  timespec t{};
  (void)clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

namespace {

// Writes all of bytes to standard output, waiting while the terminal is
// stalled, or gives up silently when it is gone or full. Returns false
// when the reader has gone (EPIPE).
bool write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_ready(STDOUT_FILENO, true);
      continue;
    }
    if (n < 0 && errno == EPIPE) return false;
    if (n <= 0) return true;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// A pipe whose reader has gone must not kill the program, nor may the
// program's own disposition of SIGPIPE change: the signal is blocked while
// `writes` runs, and one its writes raised is taken before the mask is put
// back, in the writing thread only. One that was already pending stays
// for the program. (A terminal raises no SIGPIPE, so there the writes go
// out alone.) `writes` returns false when the reader has gone.
template <class Writes>
void guarded(Writes writes) {
  if (!output().raises_sigpipe) {
    (void)writes();
    return;
  }
  sigset_t pipe_signal;
  sigset_t mask;
  sigset_t pending;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  (void)pthread_sigmask(SIG_BLOCK, &pipe_signal, &mask);
  (void)sigpending(&pending);
  const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  if (!writes() && !was_pending && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
    int taken = 0;
    (void)sigwait(&pipe_signal, &taken);
  }
  (void)pthread_sigmask(SIG_SETMASK, &mask, nullptr);
}

void send(std::string_view bytes) {
  guarded([bytes] { return write_all(bytes); });
}

// What text leaves for the text after it: the attribute last applied (a
// block drawn in reverse video puts it back), the output code page, and a
// UTF-8 character begun.
vt::TextState text_state;

// Whether the first title has been sent: it keeps the terminal's own.
bool title_kept = false;

// The text of one call, and its line end: built a piece at a time, and
// sent as one write where it fits a buffer of fixed size (the heap stays
// out of it), under one guard.
void send_text(std::string_view text, std::string_view line_end = {}) {
  guarded([&] {
    char buffer[4096];
    std::size_t used = 0;
    bool reader_there = true;
    auto flush = [&] {
      reader_there = reader_there && write_all(std::string_view(buffer, used));
      used = 0;
    };
    for (std::string_view part : {text, line_end}) {
      while (!part.empty()) {
        vt::Bytes piece;
        part.remove_prefix(vt::build_text(part, output(), text_state, piece));
        if (used + piece.size > sizeof buffer) flush();
        std::memcpy(buffer + used, piece.data, piece.size);
        used += piece.size;
      }
    }
    flush();
    return reader_there;
  });
}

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

// The one console there is; its address is the handle.
int the_console;

bool takes_requests() { return output().kind->requests; }

bool is_console(HANDLE h) { return h == &the_console && takes_requests(); }

vt::Size screen_size() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) return {0, 0};
  return {ws.ws_col, ws.ws_row};
}

timespec now() {
  timespec t{};
  (void)clock_gettime(CLOCK_MONOTONIC, &t);
  return t;
}

const timespec process_start = now();

}  // namespace

void flush_stdout() { (void)std::fflush(stdout); }

HANDLE GetStdHandle(DWORD which) {
  if (which != STD_OUTPUT_HANDLE || !takes_requests()) return nullptr;
  return &the_console;
}

BOOL SetConsoleCursorPosition(HANDLE console, COORD position) {
  if (!is_console(console) || !vt::cell_fits(position.X, position.Y, screen_size())) return FALSE;
  send(vt::move_to(position.X, position.Y));
  return TRUE;
}

BOOL set_cursor_info(HANDLE console, const CONSOLE_CURSOR_INFO* info) {
  if (!is_console(console) || info == nullptr) return FALSE;
  vt::Bytes bytes = vt::cursor_info(info->dwSize, info->bVisible != 0, *output().kind);
  if (bytes.size == 0) return FALSE;  // a size the console refuses, or a terminal that shows neither
  send(bytes);
  return TRUE;
}

BOOL clear_screen(HANDLE console) {
  if (!is_console(console)) return FALSE;
  const vt::Size size = screen_size();
  const bool blanks = vt::clear_writes_blanks(*output().kind, text_state.pen != vt::NO_PEN);
  guarded([&] {
    char buffer[4096];
    std::size_t used = 0;
    bool reader_there = true;
    auto put = [&](std::string_view bytes) {
      if (used + bytes.size() > sizeof buffer) {
        reader_there = reader_there && write_all(std::string_view(buffer, used));
        used = 0;
      }
      std::memcpy(buffer + used, bytes.data(), bytes.size());
      used += bytes.size();
    };
    put(vt::ERASE_SCREEN);
    for (int y = 0; blanks && y < size.rows; ++y) {
      for (int x = 0; x < size.cols; x += vt::BLANKS_AT_ONCE) put(vt::blanks_at(x, y, size.cols - x));
    }
    put(vt::move_to(0, 0));
    return reader_there && write_all(std::string_view(buffer, used));
  });
  return TRUE;
}

COORD window_size() {
  const vt::Size size = screen_size();
  return COORD{static_cast<SHORT>(size.cols), static_cast<SHORT>(size.rows)};
}

BOOL SetConsoleTextAttribute(HANDLE console, WORD attribute) {
  if (!is_console(console)) return FALSE;
  send(vt::attribute(attribute, *output().kind));
  text_state.pen = attribute;
  return TRUE;
}

namespace crt {

std::FILE* standard_input() { return stdin; }

int puts(const char* text) {
  send_text(text, "\n");
  return 0;
}

// Formatted into a buffer of fixed size; only text longer than it takes
// memory from the heap, and when there is none, what fits goes out.
int vprintf(const char* format, va_list args) {
  char fixed[4096];
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(fixed, sizeof fixed, format, args);
  if (length < 0) {
    va_end(again);
    return length;
  }
  const auto size = static_cast<std::size_t>(length);
  if (size < sizeof fixed) {
    va_end(again);
    send_text(std::string_view(fixed, size));
    return length;
  }
  char* whole = static_cast<char*>(std::malloc(size + 1));  // NOLINT(cppcoreguidelines-no-malloc): may fail, unlike new
  if (whole == nullptr) {
    va_end(again);
    send_text(std::string_view(fixed, sizeof fixed - 1));
    return length;
  }
  (void)std::vsnprintf(whole, size + 1, format, again);
  va_end(again);
  send_text(std::string_view(whole, size));
  std::free(whole);  // NOLINT(cppcoreguidelines-no-malloc)
  return length;
}

int putchar(int byte) {
  char c = static_cast<char>(byte);
  send_text(std::string_view(&c, 1));
  return static_cast<unsigned char>(c);
}

std::clock_t clock() {
  timespec t = now();
  long long elapsed_ns = (static_cast<long long>(t.tv_sec) - process_start.tv_sec) * 1000000000LL +
                         (t.tv_nsec - process_start.tv_nsec);
  return static_cast<std::clock_t>(elapsed_ns / 1000000);  // whole milliseconds, rounded down
}

// nanosleep until the monotonic clock says: a signal handled meanwhile
// ends a nanosleep early, and macOS has no clock_nanosleep.
void sleep(int ms) {
  auto nanoseconds = [] {
    const timespec t = now();
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
  };
  const long long end = nanoseconds() + static_cast<long long>(ms) * 1000000;
  for (long long left = end - nanoseconds(); left > 0; left = end - nanoseconds()) {
    timespec t{};
    t.tv_sec = static_cast<time_t>(left / 1000000000LL);
    t.tv_nsec = static_cast<long>(left % 1000000000LL);
    (void)nanosleep(&t, nullptr);
  }
}

int scan_int(int* value) { return scan_decimal(ByteSource{next_byte, push_back, nullptr}, value); }

}  // namespace crt

}  // namespace consola

using namespace consola;

extern "C" int SetConsoleTitleA(const char* title) {
  flush_stdout();
  if (!takes_requests() || title == nullptr) return FALSE;
  send(vt::title(title, output(), text_state.code_page, !title_kept));
  title_kept = true;
  return TRUE;
}

extern "C" int SetConsoleOutputCP(unsigned int code_page) {
  if (!vt::code_page_known(code_page)) return FALSE;
  flush_stdout();
  const vt::Bytes cut = vt::change_code_page(code_page, text_state);
  if (cut.size != 0) send(cut);
  return TRUE;
}

extern "C" unsigned int GetConsoleOutputCP(void) { return text_state.code_page; }

extern "C" void consola_restablecer(void) {
  flush_stdout();
  if (!takes_requests()) return;
  send(vt::restore(*output().kind, title_kept));
  text_state.pen = vt::NO_PEN;
  title_kept = false;
}
