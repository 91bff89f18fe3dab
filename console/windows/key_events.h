// What a key event of the Windows console gives, as a pure function of
// the event's fields, so that it is tested as a table on any machine: a
// key's value, its character (for the caller to give in the output code
// page), or nothing.
#pragma once

#include "byte_key.h"

namespace consola::win {

// Besides a TECLA_ value of <consola/console.h> and NO_KEY (byte_key.h):
constexpr int CHARACTER = -3;  // the character the event carries

// A key event: its virtual-key code, the UTF-16 unit it made (0 for none),
// and whether the key went down (a release has down false).
int event_key(unsigned virtual_key, unsigned character, bool down);

}  // namespace consola::win
