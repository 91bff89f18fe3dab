// A byte as the key it is where it stands alone, on every backend: a
// file's or a pipe's bytes, and a terminal's that begin no sequence.
#pragma once

#include <cstdio>

#include <consola/console.h>

namespace consola {

// What bytes or an event give where they are no key: a mouse report, a
// focus event or a bracketed paste's marks from a terminal; a release, a
// modifier alone or a dead key from a Windows console.
constexpr int NO_KEY = -2;

// CR and LF are Enter, DEL and BS Backspace, any other byte itself.
constexpr int byte_key(unsigned char byte) {
  if (byte == '\r' || byte == '\n') return TECLA_ENTER;
  if (byte == 0x7F || byte == '\b') return TECLA_RETROCESO;
  return byte;
}

// A key from a file or a pipe: what getc gave, EOF the end of input.
constexpr int stream_key(int byte) {
  return byte == EOF ? TECLA_FIN_DE_ENTRADA : byte_key(static_cast<unsigned char>(byte));
}

}  // namespace consola
