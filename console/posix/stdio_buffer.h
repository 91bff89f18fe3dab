// What a C stream's buffer holds that its descriptor no longer does.
// POSIX has no call for it; each C library that shows it is read its own
// way: glibc's read pointers, the BSD stdio of macOS, FreeBSD and NetBSD
// (its count and its ungetc buffer), musl's __freadahead. Where the build
// found none of them (OpenBSD and DragonFly, whose FILE is opaque), the
// answer is false: only what the descriptor holds is seen, so a byte read
// ahead into the buffer waits until more comes or the input ends.
#pragma once

#include <cstdio>

namespace consola {

// Whether `stream` holds a byte read from its descriptor and not yet taken.
bool stream_buffer_holds_bytes(std::FILE* stream);

// Where an output stream's buffer stands: its start, and the end of what
// is written in it and not yet sent. Both null where the C library does
// not show it, or the stream has no buffer in use (unbuffered, or not
// written yet).
struct OutputMark {
  const char* base = nullptr;
  const char* end = nullptr;
};
OutputMark stream_output_mark(std::FILE* stream);

}  // namespace consola
