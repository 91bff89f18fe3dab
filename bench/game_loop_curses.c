/* The same game's loop as game_loop.c, written with ncurses (nodelay
 * getch), for bench_loop to measure beside it. */
#include <curses.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Each frame empties the waiting keys into the counts, spins for the work time, draws and sleeps;
   q ends the loop, uncounted, and the totals follow. */
static long now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

int main(int argc, char** argv) {
  const int work = argc > 1 ? atoi(argv[1]) : 0;
  const int full = argc > 2 && strcmp(argv[2], "lleno") == 0;
  int counts[5] = {0, 0, 0, 0, 0};
  long frame = 0;
  int ended = 0;
  initscr();
  cbreak();
  noecho();
  nodelay(stdscr, TRUE);
  keypad(stdscr, TRUE);
  while (!ended) {
    for (int key = getch(); key != ERR; key = getch()) {
      if (key == 'q') {
        ended = 1;
        break;
      }
      ++counts[0];
      if (key == KEY_UP) ++counts[1];
      if (key == 'a') ++counts[2];
      /* Backspace can arrive as ncurses' own key code or as a raw DEL (127) or BS (8). */
      if (key == KEY_BACKSPACE || key == 127 || key == 8) ++counts[3];
      if (key == 'b') ++counts[4];
    }
    if (ended) break;
    for (const long end = now_ms() + work; now_ms() < end;) {
    }
    mvprintw(0, 0, "%ld", ++frame);
    for (int row = 2; full && row < 24; ++row) mvprintw(row, 0, "%079ld", frame);
    refresh();
    /* The sleep adds to the work: 12 ms of work makes a frame of at least 28 ms. */
    napms(16);
  }
  /* Leaves curses mode first, so that printf writes to the restored terminal. */
  endwin();
  printf("R%d U%d A%d K%d B%d\n", counts[0], counts[1], counts[2], counts[3], counts[4]);
  return 0;
}
