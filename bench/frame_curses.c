/* bench/frame.c's frames, drawn with ncurses: the same field, the same
 * styles (celda and fila as cambio: ncurses sends a colour only where it
 * changes), a refresh each frame and a getch that does not wait. */
#include <curses.h>
#include <stdlib.h>
#include <string.h>

enum { COLS_ = 80, ROWS_ = 24 };

static int pair(int x, int y, int f) { return (x + y + f) % 10 == 0 ? 2 : 1; }
static int glyph(int x, int y, int f) { return (x + y + f) % 10 == 0 ? '#' : '.'; }

int main(int argc, char** argv) {
  const char* style = argc > 1 ? argv[1] : "celda";
  const int frames = argc > 2 ? atoi(argv[2]) : 200;
  initscr();
  cbreak();
  noecho();
  nodelay(stdscr, TRUE);
  start_color();
  init_pair(1, COLOR_GREEN, COLOR_BLACK);
  init_pair(2, COLOR_YELLOW, COLOR_BLACK);
  for (int f = 0; f < frames; ++f) {
    (void)getch();
    if (strcmp(style, "serpiente") == 0) {
      const int x = f % (COLS_ - 2) + 1;
      attrset(COLOR_PAIR(1) | A_BOLD);
      mvaddch(12, x - 1 > 0 ? x - 1 : 1, 'o');
      mvaddch(12, x, '@');
      mvaddch(12, x > 3 ? x - 3 : COLS_ - 2, ' ');
    } else {
      if (strcmp(style, "borrar") == 0) clear();
      for (int y = 0; y < ROWS_; ++y)
        for (int x = 0; x < COLS_; ++x) {
          attrset(COLOR_PAIR(pair(x, y, f)) | A_BOLD);
          mvaddch(y, x, glyph(x, y, f));
        }
    }
    refresh();
  }
  endwin();
  return 0;
}
