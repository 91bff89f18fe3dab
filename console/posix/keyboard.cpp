// Keys on a POSIX terminal, one at a time. While the key calls hold the
// key mode (key_calls.cpp), the terminal at standard input is in the
// library's mode: no line editing, no echo, a read returning each key as
// it comes. Everywhere else it is in the program's own, so its scanf,
// getchar and std::cin read lines as they always did, with their echo.
// Before the program's mode comes back, what was typed is taken into the
// library's keys, so that no key goes to the program's next line read
// unechoed, nor is lost. A wait while the keyboard is the program's
// switches the echo alone off, and leaves what is typed to the next reader.
//
// The program's modes come back on every way out of the library's: the
// key calls' own, an exit, and a signal while it is in force. A signal
// whose disposition is the default gets a handler for that time only: it
// puts the program's modes back, and the terminal's own cursor, colours
// and title, and lets the signal take its default action, so the shell
// sees the exit status it would have; Ctrl+Z gives the shell all of these
// and, at fg, takes the library's mode and the program's screen again.
// The modes are switched only in the foreground, so no switch stops a
// program run in the background. A handler of the program's own stays
// its own, even one installed while the library's was in place.
//
// From a file or a pipe, keys are the bytes of the C library's stdin
// (key_calls.cpp): whether one waits is asked of its buffer, then of the
// descriptor.
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <consola/console.h>

#include "backend.h"
#include "byte_key.h"
#include "keys.h"
#include "stdio_buffer.h"
#include "terminal.h"
#include "text.h"

namespace consola {

namespace {

// Bytes read from the terminal and not yet given as keys, and when the
// last of them came.
struct Pending {
  char bytes[512];
  std::size_t size = 0;
  long long last_ms = 0;
  bool ended = false;  // the terminal has gone: no byte will come
};
Pending pending;

// The program's modes, while the library's are in force; and the library's.
termios program_modes;
termios library_modes;
volatile sig_atomic_t in_library_mode = 0;
volatile sig_atomic_t keys_mode = 0;  // the key mode, not only the echo off

// The signals whose default action ends or stops the program.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
bool handled[std::size(kSignals)];

bool in_foreground() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

void set_disposition(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  // The program's own reads and waits, interrupted by a stop and fg, go on.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  (void)sigaction(signal, &action, nullptr);
}

// The signal's handler now; SIG_ERR for one of the program's taking
// siginfo, or where it cannot be told.
void (*disposition(int signal))(int) {
  struct sigaction was {};
  return sigaction(signal, nullptr, &was) == 0 && (was.sa_flags & SA_SIGINFO) == 0 ? was.sa_handler : SIG_ERR;
}

void unblock(int signal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  (void)pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void on_signal(int signal) {
  const int saved_errno = errno;
  if (in_library_mode != 0) {
    (void)tcsetattr(STDIN_FILENO, TCSANOW, &program_modes);
    screen_given_back();
  }
  set_disposition(signal, SIG_DFL);
  unblock(signal);
  (void)raise(signal);  // the default action: the program ends, or stops until fg
  // Going on after Ctrl+Z and fg: the library's mode and the program's
  // screen again, where it is still in the foreground, and this handler
  // for the next Ctrl+Z.
  if (in_library_mode != 0) {
    set_disposition(signal, on_signal);
    if (in_foreground()) (void)tcsetattr(STDIN_FILENO, TCSANOW, &library_modes);
    screen_taken_again();
  }
  errno = saved_errno;
}

void leave_library_mode();

void at_exit() {
  if (in_library_mode != 0) leave_library_mode();
}

// The library's mode, where standard input is the terminal in the
// foreground: false where it stays as it is. `for_keys`: the key mode;
// otherwise the echo alone is off.
bool enter_library_mode(bool for_keys) {
  if (in_library_mode != 0) return true;
  if (isatty(STDIN_FILENO) != 1 || !in_foreground() || tcgetattr(STDIN_FILENO, &program_modes) != 0) return false;
  static const bool exit_handled = std::atexit(at_exit) == 0;
  (void)exit_handled;
  library_modes = program_modes;
  library_modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  if (for_keys) {
    library_modes.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    library_modes.c_cc[VMIN] = 1;
    library_modes.c_cc[VTIME] = 0;
  }
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    handled[i] = disposition(kSignals[i]) == SIG_DFL;
    if (handled[i]) set_disposition(kSignals[i], on_signal);
  }
  keys_mode = for_keys ? 1 : 0;
  in_library_mode = 1;
  (void)tcsetattr(STDIN_FILENO, TCSANOW, &library_modes);
  return true;
}

// Whether the terminal holds bytes to read, asked without a wait of any
// kind (FIONREAD), or, where it cannot say, by select.
bool bytes_waiting() {
  int count = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &count) == 0) return count > 0;
  return wait_ready(STDIN_FILENO, false, 0);
}

// Reads what the terminal has, without waiting; false where it has gone.
bool read_available() {
  while (!pending.ended && pending.size < sizeof pending.bytes && bytes_waiting()) {
    const ssize_t n = read(STDIN_FILENO, pending.bytes + pending.size, sizeof pending.bytes - pending.size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n <= 0) {
      pending.ended = true;
      break;
    }
    pending.size += static_cast<std::size_t>(n);
    pending.last_ms = monotonic_ms();
  }
  return !pending.ended;
}

void leave_library_mode() {
  // What was typed in the key mode is the library's, not the program's
  // next line; with the echo alone off, it is that line's.
  if (keys_mode != 0) (void)read_available();
  (void)tcsetattr(STDIN_FILENO, TCSANOW, &program_modes);
  in_library_mode = 0;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    if (handled[i] && disposition(kSignals[i]) == on_signal) set_disposition(kSignals[i], SIG_DFL);
  }
}

// The next key of the bytes pending, where `quiet` lets a sequence begun
// end; used 0 where none is complete yet.
vt::KeyRead decode_pending(bool quiet) {
  if (pending.size == 0) return vt::KeyRead{0, 0};
  return vt::decode_key(std::string_view(pending.bytes, pending.size), quiet, output(), GetConsoleOutputCP());
}

void take(std::size_t used) {
  std::memmove(pending.bytes, pending.bytes + used, pending.size - used);
  pending.size -= used;
}

// Whether the terminal holds bytes the library has not read yet, and
// there is room for them.
bool more_to_read() { return !pending.ended && pending.size < sizeof pending.bytes && bytes_waiting(); }

// The next key of the bytes pending, used 0 where none is whole yet. A
// sequence begun ends as it stands only once the terminal has been quiet
// for ESC_WAIT_MS since its last byte and holds nothing more: its rest may
// be there already though its start was read long ago (a loop that asked,
// then waited), and is read first.
vt::KeyRead next_pending() {
  for (;;) {
    const vt::KeyRead whole = decode_pending(false);
    if (whole.used != 0 || pending.size == 0) return whole;
    if (!pending.ended && !vt::quiet_since(monotonic_ms(), pending.last_ms)) return whole;
    if (!more_to_read()) return decode_pending(true);
    (void)read_available();
  }
}

// Waits for the next key from the terminal.
int terminal_key() {
  for (;;) {
    const vt::KeyRead read = next_pending();
    if (read.used != 0) {
      take(read.used);
      if (read.key == NO_KEY) continue;
      return read.key;
    }
    if (pending.ended) return TECLA_FIN_DE_ENTRADA;
    // A sequence begun waits only until the terminal has been quiet for
    // ESC_WAIT_MS since its last byte; nothing begun waits for a key.
    const long long since = monotonic_ms() - pending.last_ms;
    const int timeout = pending.size == 0 ? -1 : static_cast<int>(vt::ESC_WAIT_MS - since);
    if (wait_ready(STDIN_FILENO, false, timeout)) (void)read_available();
  }
}

}  // namespace

namespace keys {

bool from_console() { return isatty(STDIN_FILENO) == 1; }

bool enter_key_mode() { return enter_library_mode(true); }

void leave_key_mode() { leave_library_mode(); }

int next_key() { return terminal_key(); }

bool key_waiting() {
  // What is pending first, then what the terminal holds now. A key waits
  // only where the next tecla_leer gives it at once: a sequence still
  // coming (its bytes may arrive in two reads) may yet turn out to be a
  // report that is no key. The reports found at the front that give no
  // key (a focus report, a mouse report, a paste's marks) are taken.
  for (bool asked = false;; asked = true) {
    for (vt::KeyRead read = next_pending(); read.used != 0; read = next_pending()) {
      if (read.key != NO_KEY) return true;
      take(read.used);
    }
    if (pending.ended) return true;
    if (asked) return false;
    (void)read_available();
  }
}

bool stream_byte_waiting() {
  // A byte waiting is put back for the read after, as stdio keeps one.
  if (stream_buffer_holds_bytes(stdin)) return true;
  if (!wait_ready(STDIN_FILENO, false, 0)) return false;
  const int byte = std::getc(stdin);
  if (byte != EOF) (void)std::ungetc(byte, stdin);
  return true;
}

void echo_off() { (void)enter_library_mode(false); }

void echo_back() {
  if (in_library_mode != 0) leave_library_mode();
}

}  // namespace keys

}  // namespace consola
