/* serpiente: a small snake game, in C. An arrow key starts it and turns
 * it; q or Esc ends it; Ctrl+L draws it all again (after Ctrl+Z and fg,
 * when the shell has written over it). It fills the window, whatever its
 * size, and moves a cell every 100 ms, sleeping in between; keys typed
 * meanwhile wait for the next turn, unechoed. Each turn it draws only the
 * cells that change. Its frame leaves the window's last row alone: a
 * character written in a Windows console's last cell moves the cursor
 * past it, and the whole screen scrolls up a row. */
#include <stdio.h>

#include <consola/console.h>

enum { LARGO_MAX = 256 };
static int xs[LARGO_MAX];
static int ys[LARGO_MAX];

static void en(int x, int y, int color, char c) {
  textcolor(color);
  gotoxy(x, y);
  putchar(c);
}

/* The whole field: the frame, from row 1 to the one before the last (row
 * 0 holds the score), the snake and the food. */
static void dibujar_todo(int columnas, int abajo, int largo, int comida_x, int comida_y) {
  SetColorAndBackground(15, 0); /* both colours before the clear: the clear's are the background's */
  pantalla_borrar();
  for (int x = 0; x < columnas; ++x) {
    en(x, 1, 2, '#');
    en(x, abajo, 2, '#');
  }
  for (int y = 2; y < abajo; ++y) {
    en(0, y, 2, '#');
    en(columnas - 1, y, 2, '#');
  }
  for (int i = 0; i < largo; ++i) en(xs[i], ys[i], 10, i == 0 ? '@' : 'o');
  en(comida_x, comida_y, 12, '*');
}

int main(void) {
  const int columnas = pantalla_columnas();
  const int filas = pantalla_filas();
  int largo = 3;
  int dx = 0; /* still until the first arrow */
  int dy = 0;
  int puntos = 0;
  int comida_x = columnas / 4;
  int comida_y = filas / 4 + 1;
  int seguir = 1;
  SetConsoleTitleA("Serpiente");
  cursor_ocultar(10);
  const int abajo = filas - 2;
  for (int i = 0; i < largo; ++i) {
    xs[i] = columnas / 2 - i;
    ys[i] = filas / 2;
  }
  dibujar_todo(columnas, abajo, largo, comida_x, comida_y);
  while (seguir) {
    textcolor(14);
    gotoxy(0, 0);
    printf("Puntos: %d  (flechas para mover, q para salir)", puntos);
    while (tecla_pulsada()) {
      const int tecla = tecla_leer();
      if (tecla == TECLA_ARRIBA && dy == 0) {
        dx = 0;
        dy = -1;
      } else if (tecla == TECLA_ABAJO && dy == 0) {
        dx = 0;
        dy = 1;
      } else if (tecla == TECLA_IZQUIERDA && dx == 0 && (dy != 0 || largo == 1)) {
        dx = -1;
        dy = 0;
      } else if (tecla == TECLA_DERECHA && dx == 0) {
        dx = 1;
        dy = 0;
      } else if (tecla == 'q' || tecla == TECLA_ESC || tecla == TECLA_FIN_DE_ENTRADA) {
        seguir = 0;
      } else if (tecla == 12) { /* Ctrl+L */
        dibujar_todo(columnas, abajo, largo, comida_x, comida_y);
      }
    }
    if (seguir && (dx != 0 || dy != 0)) {
      const int x = xs[0] + dx;
      const int y = ys[0] + dy;
      int choca = x <= 0 || x >= columnas - 1 || y <= 1 || y >= abajo;
      for (int i = 0; i < largo - 1 && !choca; ++i) choca = xs[i] == x && ys[i] == y;
      if (choca) break;
      if (x == comida_x && y == comida_y) {
        ++puntos;
        if (largo < LARGO_MAX) ++largo;
        comida_x = 1 + (comida_x * 7 + 3) % (columnas - 2);
        comida_y = 2 + (comida_y * 5 + 1) % (abajo - 2);
        en(comida_x, comida_y, 12, '*');
      } else {
        en(xs[largo - 1], ys[largo - 1], 10, ' ');
      }
      for (int i = largo - 1; i > 0; --i) {
        xs[i] = xs[i - 1];
        ys[i] = ys[i - 1];
      }
      en(xs[0], ys[0], 10, 'o');
      xs[0] = x;
      ys[0] = y;
      en(x, y, 10, '@');
    }
    consola_esperar(100);
  }
  consola_restablecer(); /* the terminal's own colours, cursor and title back */
  pantalla_borrar();
  printf("Fin del juego. Puntos: %d\n", puntos);
  return 0;
}
