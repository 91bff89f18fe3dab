// The one writer to standard output. Every request is one write of the
// bytes that vt.h builds; text goes out through the same unbuffered path,
// so each byte is at the terminal before the next request or read. Both
// take no memory from the heap: their bytes are built in fixed buffers, so
// when memory runs short the programs still write everything and never
// abort.
//
// While the library holds the keyboard (a game's loop), a frame is
// gathered instead: the library's bytes go into stdout's own buffer, after
// what the program wrote there and before what it writes next, so that
// the order is the one written whoever wrote each byte; the C library
// sends them as the buffer fills or a line ends, and send_all at the next
// key call, wait, teclado_liberar or consola_restablecer (and the exit)
// sends the rest. Only where stdout can carry them as they are: a
// terminal whose description is blocking (the C library drops what a
// non-blocking one refuses, where the writer here waits) and a stream of
// bytes, not wide characters; this is asked again at each frame.
//
// In a frame the cursor's cell is followed, so that a move to the cell it
// stands at already is left out (a learner's gotoxy before each cell):
// known after a move, it goes right by one for each byte written since
// that is printable ASCII, as far as stdout's buffer shows them; any other
// byte, a buffer sent meanwhile, or text of the library's own, makes it
// unknown until the next move.
//
// On a terminal that can show a frame whole (synchronized output, the
// kind's frames_whole), the library's first byte of a frame begins one,
// and send_all ends it: the terminal shows no frame half drawn, nor the
// blank screen of a clear before a redraw.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "backend.h"
#include "sequences.h"
#include "stdio_buffer.h"
#include "terminal.h"
#include "writer.h"

namespace consola {

namespace {

bool write_all(std::string_view bytes);

bool gather_wanted = false;  // the keyboard held
bool gathering = false;      // and stdout can carry the library's bytes
volatile sig_atomic_t direct = 0;  // a signal's handler writes: never through stdio
volatile sig_atomic_t frame_begun = 0;  // a frame begun at the terminal and not ended
unsigned long frames = 1;

// The cursor's cell in the frame, and how far stdout's buffer was written
// when it was last known.
struct Place {
  bool known = false;
  int x = 0;
  int y = 0;
  OutputMark mark;
};
Place place;

// The bytes written to stdout since the mark, taken into the cell.
void account() {
  if (!place.known) return;
  const OutputMark now = stream_output_mark(stdout);
  if (now.base == nullptr || now.base != place.mark.base || now.end < place.mark.end) {
    place.known = false;
    return;
  }
  for (const char* p = place.mark.end; p < now.end; ++p) {
    if (*p < 0x20 || *p > 0x7E) {
      place.known = false;
      return;
    }
  }
  place.x += static_cast<int>(now.end - place.mark.end);
  place.mark = now;
}

// Ends the frame begun, into stdout's buffer before its last bytes go.
void end_frame() {
  if (frame_begun == 0) return;
  (void)std::fwrite(vt::FRAME_END.data(), 1, vt::FRAME_END.size(), stdout);
  frame_begun = 0;
}

void decide() {
  gathering = gather_wanted && output().kind->requests && std::fwide(stdout, 0) <= 0 &&
              (fcntl(STDOUT_FILENO, F_GETFL) & O_NONBLOCK) == 0;
}

}  // namespace

bool output_gathered() { return gathering; }
unsigned long frame() { return frames; }

void write_directly(bool on) {
  direct = on ? 1 : 0;
  // A handler's bytes are shown at once, whatever frame is begun.
  if (on && frame_begun != 0) (void)write_all(vt::FRAME_END);
}

void flush_stdout() {
  if (!gathering) (void)std::fflush(stdout);
}

void send_all() {
  account();
  end_frame();
  (void)std::fflush(stdout);
  place.mark = stream_output_mark(stdout);
  ++frames;
  if (gather_wanted || gathering) decide();
  if (!gathering) place.known = false;
}

void gather_output(bool on) {
  gather_wanted = on;
  place.known = false;
  send_all();
}

bool cursor_is_at(int x, int y) {
  if (!gathering) return false;
  account();
  return place.known && place.x == x && place.y == y;
}

void cursor_moved(int x, int y, bool known) {
  place.known = known && gathering;
  place.x = x;
  place.y = y;
  place.mark = stream_output_mark(stdout);
}

vt::TextState& text_state() {
  static vt::TextState state;
  return state;
}

namespace {

// Writes all of bytes to standard output, waiting while the terminal is
// stalled, or gives up silently when it is gone or full. Returns false
// when the reader has gone (EPIPE).
bool write_all(std::string_view bytes) {
  if (gathering && direct == 0) {
    account();
    if (frame_begun == 0 && output().kind->frames_whole) {
      (void)std::fwrite(vt::FRAME_BEGIN.data(), 1, vt::FRAME_BEGIN.size(), stdout);
      frame_begun = 1;
    }
    (void)std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    place.mark = stream_output_mark(stdout);  // the library's bytes move no cursor, or say where
    return true;
  }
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

namespace {

// The set that holds SIGPIPE alone, and whether one is pending.
sigset_t pipe_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  return set;
}

bool pipe_signal_pending() {
  sigset_t pending;
  return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

// SIGPIPE is blocked while the writes run, and one that they raised is
// taken before the mask is put back, in the writing thread only. One that
// was already pending stays for the program. (A terminal raises no
// SIGPIPE, so there the writes go out alone.)
PipeGuard guard_pipe() {
  PipeGuard guard;
  sigemptyset(&guard.mask);
  if (!output().raises_sigpipe) return guard;
  guard.on = true;
  const sigset_t pipe_signal = pipe_signal_set();
  (void)pthread_sigmask(SIG_BLOCK, &pipe_signal, &guard.mask);
  guard.was_pending = pipe_signal_pending();
  return guard;
}

void end_guard(const PipeGuard& guard, bool reader_there) {
  if (!guard.on) return;
  if (!reader_there && !guard.was_pending && pipe_signal_pending()) {
    const sigset_t pipe_signal = pipe_signal_set();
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
  place.known = false;  // text of the library's own: not followed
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
