/* The key read of key_calls.c's "leer", written with ncurses, for
 * bench_keys to time beside it: each key's value, until q. */
#include <curses.h>

int main(void) {
  initscr();
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  for (int key = 0; key != 'q';) {
    key = getch();
    printw("[%d]", key);
    refresh();
  }
  endwin();
  return 0;
}
