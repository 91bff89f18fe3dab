/* semaforo: a traffic light drawn with the helpers, in C. Each light comes
 * on in turn for a second, with its caption beside it. */
#include <stdio.h>

#include <consola/console.h>

static void luz(int fila, int color, const char* texto) {
  textcolor(color);
  gotoxy(10, fila);
  printf("(O)");
  textcolor(15);
  gotoxy(16, fila);
  printf("%s", texto);
}

int main(void) {
  SetConsoleTitleA("Semaforo");
  cursor_ocultar(10);
  gotoxy(10, 2);
  printf("SEMAFORO");
  luz(4, 12, "rojo: alto       ");
  delay(1000);
  luz(5, 14, "amarillo: cuidado");
  delay(1000);
  luz(6, 10, "verde: adelante  ");
  delay(1000);
  gotoxy(0, 8);
  consola_restablecer(); /* the terminal's own colours, cursor and title back */
  return 0;
}
