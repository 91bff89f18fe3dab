// tabla: the multiplication table of 7, in C++, each row in its own colour
// and at its own cell, written with std::cout beside the helpers.
#include <iostream>

#include <consola/console.h>

int main() {
  SetConsoleTitleA("Tabla del 7");
  gotoxy(5, 1);
  std::cout << "TABLA DEL 7";
  for (int i = 1; i <= 10; ++i) {
    textcolor(i % 2 == 0 ? 11 : 14);  // light cyan and yellow, row by row
    gotoxy(5, 2 + i);
    std::cout << "7 x " << i << " = " << 7 * i;
    delay(100);
  }
  consola_restablecer();  // the terminal's own colours back, for "Listo." and what follows
  gotoxy(0, 14);
  std::cout << "Listo.\n";
  return 0;
}
