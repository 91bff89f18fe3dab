// The one writer to standard output. Every request is one write of the
// bytes that vt.h builds; text goes out through the same unbuffered path,
// so each byte is at the terminal before the next request or read. Both
// take no memory from the heap: their bytes are built in fixed buffers, so
// when memory runs short the programs still write everything and never
// abort.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "terminal.h"

namespace consola {

vt::TextState& text_state() {
  static vt::TextState state;
  return state;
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

}  // namespace

void Sink::put(std::string_view bytes) {
  if (used + bytes.size() > sizeof buffer) {
    reader_there = reader_there && write_all(std::string_view(buffer, used));
    used = 0;
  }
  if (bytes.size() > sizeof buffer) {
    reader_there = reader_there && write_all(bytes);
    return;
  }
  std::memcpy(buffer + used, bytes.data(), bytes.size());
  used += bytes.size();
}

bool Sink::finish() {
  reader_there = reader_there && write_all(std::string_view(buffer, used));
  used = 0;
  return reader_there;
}

// SIGPIPE is blocked while the writes run, and one that they raised is
// taken before the mask is put back, in the writing thread only. One that
// was already pending stays for the program. (A terminal raises no
// SIGPIPE, so there the writes go out alone.)
PipeGuard guard_pipe() {
  PipeGuard guard;
  sigemptyset(&guard.mask);
  if (!output().raises_sigpipe) return guard;
  guard.on = true;
  sigset_t pipe_signal;
  sigset_t pending;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  (void)pthread_sigmask(SIG_BLOCK, &pipe_signal, &guard.mask);
  (void)sigpending(&pending);
  guard.was_pending = sigismember(&pending, SIGPIPE) == 1;
  return guard;
}

void end_guard(const PipeGuard& guard, bool reader_there) {
  if (!guard.on) return;
  sigset_t pipe_signal;
  sigset_t pending;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  if (!reader_there && !guard.was_pending && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
    int taken = 0;
    (void)sigwait(&pipe_signal, &taken);
  }
  (void)pthread_sigmask(SIG_SETMASK, &guard.mask, nullptr);
}

void send(std::string_view bytes) {
  send_built([bytes](Sink& out) { out.put(bytes); });
}

// Built a piece at a time, and sent as one write where it fits.
void send_text(std::string_view text, std::string_view line_end) {
  send_built([&](Sink& out) {
    for (std::string_view part : {text, line_end}) {
      while (!part.empty()) {
        vt::Bytes piece;
        part.remove_prefix(vt::build_text(part, output(), text_state(), piece));
        out.put(piece);
      }
    }
  });
}

}  // namespace consola
