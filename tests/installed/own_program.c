/* A program of one's own, as a learner writes it in C: the helpers beside
 * the C library's standard output. Each text must land at the cell, and in
 * the colour, that the helpers set just before it. The same screen as
 * own_program.cpp, with fprintf where that one has std::cout. */
#include <consola/console.h>

#include <stdio.h>

int main(void) {
  textcolor(14);
  gotoxy(0, 0);
  printf("A");
  gotoxy(5, 5);
  printf("B");
  textcolor(12);
  gotoxy(10, 3);
  fprintf(stdout, "C");
  gotoxy(20, 1);
  putchar('P');
  gotoxy(30, 1);
  fputs("F", stdout);
  gotoxy(40, 1);
  fwrite("W", 1, 1, stdout);
  textbackground(1);
  printf("b");              /* light red on blue, after the W */
  SetColorAndBackground(10, 0);
  printf("g");              /* light green on black, after the b */
  printf("S");
  cursor_cambiar(70);
  printf("T");
  SetConsoleTitleA("Mi programa");
  printf("Z");
  cursor_ocultar(10);
  gotoxy(0, 7);
  puts("U");                /* with its line end: the cursor to row 8 */
  printf("D");
  delay(100);               /* the D on the screen while it waits */
  gotoxy(0, 9);
  return 0;
}
