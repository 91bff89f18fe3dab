// The key calls, written once over the key source (backend.h): from a file
// or a pipe, the bytes of the C runtime's stdin, so that no byte is taken
// from a scanf before or after; at the console, each read in the key mode.
//
// When the key mode holds: it is switched on only by a key call, or by a
// wait once key calls have begun, and then it stays, through the
// program's own code between calls, so that a game's loop loses and
// echoes no key typed while it draws. A tecla_leer that found the
// program's mode gives it back as it returns (a menu, then scanf); so do
// teclado_liberar and consola_restablecer, and the backends on exit, on a
// signal and on a stop. A wait before any key call only keeps what is
// typed from being echoed, and leaves it for the program's own line read.
#include <cstdio>

#include <consola/console.h>

#include "backend.h"
#include "byte_key.h"

namespace consola {

namespace {

bool keys_begun = false;
bool key_mode = false;  // the library's, held from one call to the next

// What every key call does first: the text written before it on the
// screen, and the waits from now on taking keys.
void key_call_begins() {
  flush_stdout();
  keys_begun = true;
}

void hold_key_mode() {
  if (!key_mode) key_mode = keys::enter_key_mode();
}

}  // namespace

void keys_given_back() {
  if (!key_mode) return;
  keys::leave_key_mode();
  key_mode = false;
}

void keys_in_wait(bool waiting) {
  if (keys_begun) {
    if (waiting && keys::from_console()) hold_key_mode();
  } else if (waiting) {
    keys::echo_off();
  } else {
    keys::echo_back();
  }
}

}  // namespace consola

using namespace consola;

extern "C" int tecla_leer(void) {
  key_call_begins();
  if (!keys::from_console()) return stream_key(std::getc(crt::standard_input()));
  const bool found = key_mode;
  hold_key_mode();
  const int key = keys::next_key();
  if (!found) keys_given_back();
  return key;
}

extern "C" int tecla_pulsada(void) {
  key_call_begins();
  if (!keys::from_console()) return keys::stream_byte_waiting() ? 1 : 0;
  hold_key_mode();
  return keys::key_waiting() ? 1 : 0;
}

extern "C" void teclado_liberar(void) {
  flush_stdout();
  keys_given_back();
}
