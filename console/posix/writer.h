// The one writer to standard output (writer.cpp). For this folder only.
#pragma once

#include <signal.h>

#include <cstddef>
#include <string_view>

#include "text.h"

namespace consola {

// What text leaves for the text after it, the requests' as much as the
// text's: the attribute last applied (a block drawn in reverse video puts
// it back), the output code page, and a UTF-8 character begun.
vt::TextState& text_state();

// Bytes gathered in a buffer of fixed size (the heap stays out of it) and
// written as one write where they fit; `reader_there` false once a write
// found the reader gone.
struct Sink {
  char buffer[4096];
  std::size_t used = 0;
  bool reader_there = true;
  void put(std::string_view bytes);
  bool finish();  // writes what is left; whether the reader was there throughout
};

// Around a call's writes: a pipe whose reader has gone must not kill the
// program, nor may the program's own disposition of SIGPIPE change.
struct PipeGuard {
  bool on = false;
  bool was_pending = false;
  sigset_t mask;
};
PipeGuard guard_pipe();
void end_guard(const PipeGuard& guard, bool reader_there);

// Runs `build`, which puts a call's bytes into the sink it is given, and
// sends them under one guard, in as few writes as fit.
template <class Build>
void send_built(Build build) {
  const PipeGuard guard = guard_pipe();
  Sink sink;
  build(sink);
  end_guard(guard, sink.finish());
}

// Whether the library's bytes go out through stdout's buffer now, with
// the program's, until the next send_all (backend.h); and which frame,
// counted from 1, is being gathered, or was last.
bool output_gathered();
unsigned long frame();
// Around a signal handler's writes: straight to the terminal, gathered or
// not, since stdio is not for a handler.
void write_directly(bool on);
// In a frame: whether the cursor is known to stand at (x, y); and where a
// request has left it (`known` false: somewhere not followed).
bool cursor_is_at(int x, int y);
void cursor_moved(int x, int y, bool known);

// One request's bytes.
void send(std::string_view bytes);
// The text of one call, and its line end, as the terminal shows it.
void send_text(std::string_view text, std::string_view line_end = {});

}  // namespace consola
