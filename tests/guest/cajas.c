/* A learner's box and accents, as the guides say to write them: a
 * double-line box, the shades and the block in the bytes of code page 437
 * (the console's default), then words in code page 850 and in UTF-8, each
 * after SetConsoleOutputCP. */
#include <consola/console.h>

static void row_of(int left, int middle, int right, int count) {
  int i;
  consola_putchar(left);
  for (i = 0; i < count; ++i) consola_putchar(middle);
  consola_putchar(right);
}

int main(void) {
  gotoxy(0, 0);
  row_of(201, 205, 187, 6); /* ╔══════╗ */
  gotoxy(0, 1);
  consola_putchar(186);
  consola_printf(" Menu ");
  consola_putchar(186);
  gotoxy(0, 2);
  row_of(200, 205, 188, 6); /* ╚══════╝ */
  gotoxy(0, 3);
  consola_putchar(176); /* ░ */
  consola_putchar(177); /* ▒ */
  consola_putchar(178); /* ▓ */
  consola_putchar(219); /* █ */
  gotoxy(0, 4);
  consola_printf("A\244o \250Qu\202?"); /* 437: Año ¿Qué? */
  SetConsoleOutputCP(850);
  gotoxy(0, 5);
  consola_printf("\265rbol \233"); /* 850: Árbol ø */
  SetConsoleOutputCP(65001);
  gotoxy(0, 6);
  consola_printf("Opción, ¿Qué número? año");
  gotoxy(0, 8);
  return 0;
}
