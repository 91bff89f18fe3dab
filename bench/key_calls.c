/* The calls whose system calls bench_keys counts with strace:
 *   key_calls pulsada N   tecla_pulsada N times, with no key waiting
 *   key_calls gotoxy N    one tecla_pulsada, then gotoxy N times
 *   key_calls leer        each key's value, a line each, until q */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <consola/console.h>

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  const int n = argc > 2 ? atoi(argv[2]) : 0;
  if (strcmp(mode, "pulsada") == 0) {
    for (int i = 0; i < n; ++i) (void)tecla_pulsada();
  } else if (strcmp(mode, "gotoxy") == 0) {
    (void)tecla_pulsada();
    for (int i = 0; i < n; ++i) gotoxy(i % 10, 1);
  } else if (strcmp(mode, "leer") == 0) {
    setvbuf(stdout, NULL, _IONBF, 0);
    for (int key = 0; key != 'q';) {
      key = tecla_leer();
      printf("[%d]", key);
    }
  } else {
    fprintf(stderr, "usage: key_calls pulsada N | gotoxy N | leer\n");
    return 2;
  }
  return 0;
}
