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
// whether the key went down (a release has down false), and whether
// keypad digits were typed while Alt was held: only then does Alt's
// release carry a character of its own (Alt and the digits of its code),
// not the one the key before it already gave (Wine's window sends Alt+a's
// a again with the release).
int event_key(unsigned virtual_key, unsigned character, bool down, bool alt_digits);

// Whether a key is one of the keypad's digits: VK_NUMPAD0 to VK_NUMPAD9,
// or, with Num Lock off, the keypad's own Insert, End, Down... (not the
// enhanced keys of the same names).
bool is_keypad_digit(unsigned virtual_key, bool enhanced);

// VK_MENU: Alt.
constexpr unsigned ALT = 0x12;

}  // namespace consola::win
