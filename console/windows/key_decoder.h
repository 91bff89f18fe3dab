// What an input event of the Windows console gives, as a pure function of
// the event's fields (and of the Alt code being typed), so that it is
// tested as a table on any machine: a key's value, its character (for the
// caller to give in the output code page), or nothing.
#pragma once

#include "byte_key.h"

namespace consola::win {

// Besides a TECLA_ value of <consola/console.h> and NO_KEY (byte_key.h):
constexpr int CHARACTER = -3;  // the character the event carries

// An input event of the console, as its record holds it.
struct InputEvent {
  bool is_key;             // a key's event, not the mouse's, the focus's, the window's or a menu's
  unsigned virtual_key;    // the key's fields, whatever the event: another
  unsigned character;      // kind's record may hold anything there
  bool down;               // the key went down, not up
  bool alt_held = false;   // with Alt held (LEFT_ALT_PRESSED, RIGHT_ALT_PRESSED)
  bool enhanced = false;   // an enhanced key (ENHANCED_KEY): off the keypad
};

// What an event gives. `alt_digits` carries from one event to the next
// whether keypad digits have been typed since Alt went down: they spell a
// character's code, given as the character with Alt's release, and are no
// keys of their own (with Num Lock off, no Insert, End, Down...). Without
// them Alt's release gives nothing: it carries the character of the key
// before it again (Wine's window sends Alt+a's a again with the release).
int event_key(const InputEvent& event, bool* alt_digits);

// Whether a key is one of the keypad's digits: VK_NUMPAD0 to VK_NUMPAD9,
// or, with Num Lock off, the keypad's own Insert, End, Down... (not the
// enhanced keys of the same names).
bool is_keypad_digit(unsigned virtual_key, bool enhanced);

}  // namespace consola::win
