// The key calls, written once over the key source (backend.h's keyboard):
// from a file
// or a pipe, the bytes of the C runtime's stdin, so that no byte is taken
// from a scanf before or after; at the console, each read in the key mode.
//
// Who holds the keyboard, the one statement of the rule:
//   - tecla_pulsada takes the key mode and keeps it, through the program's
//     own code between calls, so that a game's loop loses and echoes no
//     key typed while it draws or works;
//   - a tecla_leer, or a wait (delay, consola_esperar), made while the
//     library holds it keeps it;
//   - a tecla_leer made while the keyboard is the program's takes the key
//     mode for its read alone and gives it back as it returns (a menu,
//     then scanf);
//   - a wait made while the keyboard is the program's leaves it the
//     program's: the echo alone is off over the wait, what is typed stays
//     for the next reader, and the program's mode is back as it returns
//     (a menu, a "Cargando..." delay, then scanf);
//   - teclado_liberar and consola_restablecer give it back, and the
//     backends do on exit, on a signal and on a stop.
// So the one thing a program that reads keys must do before a line read
// of its own is call teclado_liberar, which does nothing where the
// keyboard is already the program's.
#include <cstdio>

#include <consola/console.h>

#include "backend.h"
#include "byte_key.h"
#include "key_calls.h"

namespace consola {

namespace {

bool key_mode = false;  // the library's, held from one call to the next

void hold_key_mode(keyboard::Source console) {
  if (key_mode) return;
  key_mode = keyboard::enter_key_mode(console);
  gather_output(key_mode);
}

}  // namespace

void keys_given_back() {
  if (!key_mode) return;
  gather_output(false);
  keyboard::leave_key_mode();
  key_mode = false;
}

void keys_in_wait(bool waiting) {
  if (key_mode) return;  // the library's: it stays so
  if (waiting) {
    keyboard::echo_off();
  } else {
    keyboard::echo_back();
  }
}

}  // namespace consola

using namespace consola;

extern "C" int tecla_leer(void) {
  send_all();  // what the program drew, on the screen
  const keyboard::Source source = keyboard::find_source();
  if (!source.console) return stream_key(std::getc(crt::standard_input()));
  const bool found = key_mode;
  hold_key_mode(source);
  const int key = keyboard::next_key(source);
  if (!found) keys_given_back();
  return key;
}

extern "C" int tecla_pulsada(void) {
  send_all();  // what the program drew, on the screen
  const keyboard::Source source = keyboard::find_source();
  if (!source.console) return keyboard::stream_byte_waiting() ? 1 : 0;
  hold_key_mode(source);
  return keyboard::key_waiting(source) ? 1 : 0;
}

extern "C" void teclado_liberar(void) {
  send_all();
  keys_given_back();
}
