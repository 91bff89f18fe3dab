// The key calls, written once over the key source (backend.h): from a file
// or a pipe, the bytes of the C runtime's stdin, so that no byte is taken
// from a scanf before or after; at the console, each read in the key mode,
// switched on for the call and given back before it returns. Once a key
// call has been made, the waits take the keys typed during them too.
#include <cstdio>

#include <consola/console.h>

#include "backend.h"
#include "byte_key.h"

namespace consola {

namespace {

bool keys_begun = false;

// What every key call does first: the text written before it on the
// screen, and the waits from now on taking keys.
void key_call_begins() {
  flush_stdout();
  keys_begun = true;
}

}  // namespace

void keys_in_wait(bool waiting) {
  if (!keys_begun) return;
  if (waiting) {
    keys::wait_begins();
  } else {
    keys::wait_ends();
  }
}

}  // namespace consola

using namespace consola;

extern "C" int tecla_leer(void) {
  key_call_begins();
  if (!keys::from_console()) return stream_key(std::getc(crt::standard_input()));
  const bool switched = keys::enter_key_mode();
  const int key = keys::next_key();
  if (switched) keys::leave_key_mode();
  return key;
}

extern "C" int tecla_pulsada(void) {
  key_call_begins();
  if (!keys::from_console()) return keys::stream_byte_waiting() ? 1 : 0;
  const bool switched = keys::enter_key_mode();
  const bool waiting = keys::key_waiting();
  if (switched) keys::leave_key_mode();
  return waiting ? 1 : 0;
}
