// Keys as a terminal sends them, decoded by a pure function of the bytes
// and of whether the terminal has been quiet since the last of them, so
// that it is tested as a table. Each kind of terminal's own sequences are
// a column of the terminal table (kinds.cpp); the CSI and SS3 grammar that
// xterm, rxvt, tmux, screen and the Linux console share is here.
#pragma once

#include <cstddef>
#include <string_view>

#include "byte_key.h"
#include "kinds.h"

namespace consola::vt {

// How long a terminal stays quiet after an Esc before the Esc is a key of
// its own and no sequence's start: the bytes of one key arrive together,
// or a few milliseconds apart.
constexpr int ESC_WAIT_MS = 50;

// Whether the terminal has been quiet long enough, at `now_ms`, after the
// byte it sent at `last_byte_ms`, for a sequence begun to be taken whole.
constexpr bool quiet_since(long long now_ms, long long last_byte_ms) { return now_ms - last_byte_ms >= ESC_WAIT_MS; }

// What the bytes so far make: a key and the bytes it took, or, where
// `used` is 0, nothing yet: more bytes may finish a sequence begun.
struct KeyRead {
  int key;
  std::size_t used;
};

// The first key of `bytes`, which hold at least one byte, from a terminal
// of `from`'s kind and encoding, its characters given as bytes of
// `code_page`. Where `quiet`, no more bytes are coming for it: a sequence
// begun is taken whole, and a lone Esc is Esc.
KeyRead decode_key(std::string_view bytes, bool quiet, const Output& from, unsigned code_page);

}  // namespace consola::vt
