// Keys on a POSIX terminal, one at a time. Who holds the keyboard, and
// when, is the key calls' rule (key_calls.cpp); here is what each mode is
// on a terminal. In the key mode the terminal at standard input is in the
// library's mode: no line editing, no echo, a read returning each key as
// it comes. Everywhere else it is in the program's own, so its scanf,
// getchar and std::cin read lines as they always did, with their echo.
// Before the program's mode comes back, what was typed is taken into the
// library's keys, so that no key goes to the program's next line read
// unechoed, nor is lost. echo_off is the program's mode with the echo
// alone off.
//
// The program's modes come back on every way out of the library's: the
// key calls' own, and, through give_back.cpp, an exit, a signal that ends
// the program and a stop.
//
// From a file or a pipe, keys are the bytes of the C library's stdin
// (key_calls.cpp): whether one waits is asked of its buffer, then of the
// descriptor.
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <consola/console.h>

#include "backend.h"
#include "byte_key.h"
#include "give_back.h"
#include "key_decoder.h"
#include "stdio_buffer.h"
#include "terminal.h"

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

bool keys_mode = false;  // the library's modes are the key mode, not only the echo off

// The library's mode, where standard input is the terminal in the
// foreground: false where it stays as it is. `for_keys`: the key mode;
// otherwise the echo alone is off.
bool enter_library_mode(bool for_keys) {
  if (give_back::modes_taken()) return true;
  termios program{};
  if (isatty(STDIN_FILENO) != 1 || tcgetattr(STDIN_FILENO, &program) != 0) return false;
  termios library = program;
  library.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  if (for_keys) {
    library.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    library.c_cc[VMIN] = 1;
    library.c_cc[VTIME] = 0;
  }
  keys_mode = for_keys;
  return give_back::take_modes(program, library);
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
  if (keys_mode) (void)read_available();
  give_back::give_modes_back();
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

namespace keyboard {

Source find_source() { return Source{isatty(STDIN_FILENO) == 1, nullptr}; }

bool enter_key_mode(Source) { return enter_library_mode(true); }

void leave_key_mode() { leave_library_mode(); }

int next_key(Source) { return terminal_key(); }

bool key_waiting(Source) {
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
  if (give_back::modes_taken()) leave_library_mode();
}

}  // namespace keyboard

}  // namespace consola
