#include <consola/console.h>

#include "backend.h"
#include "key_calls.h"

using namespace consola;  // the console's services, by their Windows names

namespace {

// The size of a classic console's window, for a screen that cannot say.
constexpr SHORT DEFAULT_COLUMNS = 80;
constexpr SHORT DEFAULT_ROWS = 25;

}  // namespace

void consola_restablecer(void) {
  send_all();
  keys_given_back();
  restore_console();
}

void pantalla_borrar(void) {
  flush_stdout();
  clear_screen(GetStdHandle(STD_OUTPUT_HANDLE));
}

int pantalla_columnas(void) {
  const COORD size = window_size();
  return size.X > 0 && size.Y > 0 ? size.X : DEFAULT_COLUMNS;
}

int pantalla_filas(void) {
  const COORD size = window_size();
  return size.X > 0 && size.Y > 0 ? size.Y : DEFAULT_ROWS;
}
