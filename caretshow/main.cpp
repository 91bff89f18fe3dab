// caretshow: captions at chosen cells while the text cursor turns wide,
// narrow and hidden; after each change it waits for a number.
#include <consola/console.h>

#include "pause.h"  // the pause reader

int w = 0;  // where each pause stores the number typed; nothing reads it

int main() {
  gotoxy(20, 20);
  consola_puts("Estoy en el medio");
  consola_printf("Siguiente linea");
  SetConsoleTitleA("Cambios en el cursor");

  cursor_cambiar(70);
  gotoxy(10, 30);
  consola_printf("estoy mas abajo y con un cursor ancho ");
  consola::crt::scan_int(&w);

  cursor_cambiar(10);
  gotoxy(10, 10);
  consola_printf("estoy mas arriba y con un cursor angosto ");
  consola::crt::scan_int(&w);

  cursor_ocultar(10);
  gotoxy(30, 12);
  consola_printf("estoy mas a la derecha y sin cursor ");
  consola::crt::scan_int(&w);

  return 0;
}
