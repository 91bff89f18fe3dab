/* A game's loop at 60 Hz, for bench_loop: each frame takes every key
 * waiting, does WORK milliseconds of its own work, draws, and waits; with
 * "lleno" it draws a whole screen each frame, for a terminal that reads
 * slowly. At q it prints what it received:
 *   game_loop WORK [lleno]
 *   -> "R<keys> U<ups> A<a's> K<backspaces> B<b's>" */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <consola/console.h>

static void own_work(int ms) {
  const long end = consola_milisegundos() + ms;
  while (consola_milisegundos() < end) {
  }
}

int main(int argc, char** argv) {
  const int work = argc > 1 ? atoi(argv[1]) : 0;
  const int full = argc > 2 && strcmp(argv[2], "lleno") == 0;
  int counts[5] = {0, 0, 0, 0, 0};
  long frame = 0;
  for (;;) {
    int ended = 0;
    while (tecla_pulsada()) {
      const int key = tecla_leer();
      if (key == 'q' || key == TECLA_FIN_DE_ENTRADA) ended = 1;
      if (ended) break;
      ++counts[0];
      if (key == TECLA_ARRIBA) ++counts[1];
      if (key == 'a') ++counts[2];
      if (key == TECLA_RETROCESO) ++counts[3];
      if (key == 'b') ++counts[4];
    }
    if (ended) break;
    own_work(work);
    gotoxy(0, 0);
    printf("%ld", ++frame);
    for (int row = 2; full && row < 24; ++row) {
      gotoxy(0, row);
      printf("%079ld", frame);
    }
    consola_esperar(16);
  }
  teclado_liberar();
  gotoxy(0, 1);
  printf("R%d U%d A%d K%d B%d\n", counts[0], counts[1], counts[2], counts[3], counts[4]);
  consola_restablecer();
  return 0;
}
