/* A game's frame drawn as learners draw it, 80x24, FRAMES times, with the
 * keyboard held as in a game's loop (a tecla_pulsada each frame):
 *   frame celda      each cell: textcolor, gotoxy, putchar
 *   frame fila       one gotoxy a row; each cell: textcolor, putchar
 *   frame cambio     one gotoxy a row; textcolor only where the colour changes
 *   frame borrar     pantalla_borrar, then the screen as cambio draws it
 *   frame serpiente  three cells change a frame
 * The field: dots in light green, every tenth cell a yellow #, moving by
 * one each frame. bench/frame_curses.c draws the same with ncurses. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <consola/console.h>

enum { COLS = 80, ROWS = 24 };

static int colour(int x, int y, int f) { return (x + y + f) % 10 == 0 ? 14 : 10; }
static int glyph(int x, int y, int f) { return (x + y + f) % 10 == 0 ? '#' : '.'; }

int main(int argc, char** argv) {
  const char* style = argc > 1 ? argv[1] : "celda";
  const int frames = argc > 2 ? atoi(argv[2]) : 200;
  textbackground(0);
  pantalla_borrar();
  for (int f = 0; f < frames; ++f) {
    (void)tecla_pulsada();
    if (strcmp(style, "celda") == 0) {
      for (int y = 0; y < ROWS; ++y)
        for (int x = 0; x < COLS; ++x) {
          textcolor(colour(x, y, f));
          gotoxy(x, y);
          putchar(glyph(x, y, f));
        }
    } else if (strcmp(style, "fila") == 0) {
      for (int y = 0; y < ROWS; ++y) {
        gotoxy(0, y);
        for (int x = 0; x < COLS; ++x) {
          textcolor(colour(x, y, f));
          putchar(glyph(x, y, f));
        }
      }
    } else if (strcmp(style, "serpiente") == 0) {
      const int x = f % (COLS - 2) + 1;
      textcolor(10);
      gotoxy(x - 1 > 0 ? x - 1 : 1, 12);
      putchar('o');
      gotoxy(x, 12);
      putchar('@');
      gotoxy(x > 3 ? x - 3 : COLS - 2, 12);
      putchar(' ');
    } else {
      if (strcmp(style, "borrar") == 0) pantalla_borrar();
      int now = -1;
      for (int y = 0; y < ROWS; ++y) {
        gotoxy(0, y);
        for (int x = 0; x < COLS; ++x) {
          if (colour(x, y, f) != now) textcolor(now = colour(x, y, f));
          putchar(glyph(x, y, f));
        }
      }
    }
  }
  teclado_liberar();
  consola_restablecer();
  return 0;
}
