/* menu: a menu chosen with the arrow keys and Enter, then a name read
 * with scanf, in C. The keys are read one at a time, with no Enter and
 * no echo; before scanf, teclado_liberar() gives the keyboard back, so
 * that scanf reads its line as it always does (with the keyboard the
 * program's already, as here, it does nothing: the rule is to call it
 * before every line read). The accented captions go out with
 * consola_printf in UTF-8, which shows them on every console. */
#include <stdio.h>

#include <consola/console.h>

static const char* const opciones[] = {"Jugar", "Opciones", "Salir"};
enum { OPCIONES = 3 };

static void dibujar(int elegida) {
  for (int i = 0; i < OPCIONES; ++i) {
    gotoxy(4, 3 + i);
    if (i == elegida) {
      SetColorAndBackground(0, 7); /* the chosen one, black on grey */
    } else {
      SetColorAndBackground(15, 0);
    }
    printf(" %-10s ", opciones[i]);
  }
  SetColorAndBackground(15, 0);
}

int main(void) {
  int elegida = 0;
  int tecla;
  char nombre[40];
  SetConsoleOutputCP(65001); /* the captions below are UTF-8 */
  SetConsoleTitleA("Menú");
  SetColorAndBackground(15, 0);
  pantalla_borrar();
  cursor_ocultar(10);
  gotoxy(4, 1);
  consola_printf("MENÚ (flechas e Intro)");
  dibujar(elegida);
  while ((tecla = tecla_leer()) != TECLA_ENTER && tecla != TECLA_FIN_DE_ENTRADA) {
    if (tecla == TECLA_ARRIBA && elegida > 0) --elegida;
    if (tecla == TECLA_ABAJO && elegida < OPCIONES - 1) ++elegida;
    dibujar(elegida);
  }
  cursor_cambiar(25);
  gotoxy(4, 7);
  consola_printf("Eligió: %s", opciones[elegida]);
  gotoxy(4, 8);
  printf("Su nombre: ");
  teclado_liberar();
  if (scanf("%39s", nombre) == 1) {
    gotoxy(4, 9);
    printf("Hola, %s", nombre);
  }
  gotoxy(0, 11);
  consola_restablecer(); /* the terminal's own colours, cursor and title back */
  return 0;
}
