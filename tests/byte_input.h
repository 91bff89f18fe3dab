// Bytes in memory as the pause reader's input, as the C runtime's stream
// holds them: one byte of push-back, and that only of the byte just read.
// A push-back of any other is noted in `misused` and changes nothing.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "scan.h"

struct ByteInput {
  std::string_view bytes;
  std::size_t pos = 0;
  int last = EOF;
  bool misused = false;

  consola::ByteSource source() { return consola::ByteSource{get, unget, this}; }
  std::string_view unread() const { return bytes.substr(pos); }

 private:
  static int get(void* ctx) {
    auto* in = static_cast<ByteInput*>(ctx);
    in->last = in->pos < in->bytes.size() ? static_cast<unsigned char>(in->bytes[in->pos++]) : EOF;
    return in->last;
  }
  static void unget(int byte, void* ctx) {
    auto* in = static_cast<ByteInput*>(ctx);
    if (in->pos == 0 || byte == EOF || byte != in->last) {
      in->misused = true;
      return;
    }
    --in->pos;
    in->last = EOF;
  }
};
