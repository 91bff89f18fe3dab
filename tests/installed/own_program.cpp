// A program of one's own, as a learner writes it in C++: the helpers beside
// the C library's standard output and std::cout. Each text must land at the
// cell, and in the colour, that the helpers set just before it. The same
// screen as own_program.c.
#include <consola/console.h>

#include <cstdio>
#include <iostream>

int main() {
  textcolor(14);
  gotoxy(0, 0);
  std::printf("A");
  gotoxy(5, 5);
  std::printf("B");
  textcolor(12);
  gotoxy(10, 3);
  std::cout << "C";
  gotoxy(20, 1);
  (void)std::putchar('P');
  gotoxy(30, 1);
  (void)std::fputs("F", stdout);
  gotoxy(40, 1);
  (void)std::fwrite("W", 1, 1, stdout);
  textbackground(1);
  std::printf("b");              // light red on blue, after the W
  SetColorAndBackground(10, 0);
  std::printf("g");              // light green on black, after the b
  std::printf("S");
  cursor_cambiar(70);
  std::printf("T");
  SetConsoleTitleA("Mi programa");
  std::printf("Z");
  cursor_ocultar(10);
  gotoxy(0, 7);
  (void)std::puts("U");                // with its line end: the cursor to row 8
  std::printf("D");
  delay(100);                    // the D on the screen while it waits
  gotoxy(0, 9);
  return 0;
}
