/* The screen calls as a program of one's own uses them, for the screen tests:
 *   pantalla borrar    clears in yellow on blue and writes the screen's size at (0, 0);
 *                      after an Enter (the window resized meanwhile), the size again at (0, 1)
 *   pantalla esperar   writes "durmiendo", sleeps 1500 ms while a signal of its own comes
 *                      every 100 ms, and says whether the whole wait had passed, and
 *                      whether consola_milisegundos counted it in milliseconds: at least
 *                      the wait, at most what a clock read around it counted; before all
 *                      that, after a first wait of 300 ms, "desde el principio" and what
 *                      consola_milisegundos says since the program started, its first call
 */
#include <consola/console.h>

#include <stdio.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
/* The performance counter, as the wait's own clock: Wine's tick count
 * moves in steps of several milliseconds, and may read a step late. */
static long long now_ms(void) {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return now.QuadPart * 1000 / frequency.QuadPart;
}
static void signals_meanwhile(void) {}
#else
#include <signal.h>
#include <sys/time.h>
#include <time.h>
static long long now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}
static volatile sig_atomic_t alarms = 0;
static void on_alarm(int signal) {
  (void)signal;
  ++alarms;
}
static void signals_meanwhile(void) {
  struct sigaction action;
  struct itimerval every = {{0, 100000}, {0, 100000}};
  memset(&action, 0, sizeof action);
  action.sa_handler = on_alarm;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, NULL);
  setitimer(ITIMER_REAL, &every, NULL);
}
#endif

static int borrar(void) {
  textcolor(14);
  textbackground(1);
  pantalla_borrar();
  printf("%dx%d", pantalla_columnas(), pantalla_filas());
  fflush(stdout);
  if (getchar() == EOF) return 1;
  gotoxy(0, 1);
  printf("%dx%d", pantalla_columnas(), pantalla_filas());
  fflush(stdout);
  return 0;
}

static int esperar(void) {
  const int wait = 1500;
  long long outer_start, start, passed, outer;
  long counted_start, counted;
  consola_esperar(300);
  printf("desde el principio %ld;\n", consola_milisegundos());
  printf("durmiendo");  /* no line end: the wait sends it */
  signals_meanwhile();
  outer_start = now_ms();
  counted_start = consola_milisegundos();
  start = now_ms();
  consola_esperar(wait);
  passed = now_ms() - start;
  counted = consola_milisegundos() - counted_start;
  outer = now_ms() - outer_start;
  printf("\n%s\n", passed >= wait ? "esperado entero" : "esperado de menos");
  printf("%s\n", counted >= wait && counted <= outer + 1 ? "reloj bien" : "reloj mal");
  return 0;
}

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  if (strcmp(mode, "borrar") == 0) return borrar();
  if (strcmp(mode, "esperar") == 0) return esperar();
  fprintf(stderr, "usage: pantalla borrar | esperar\n");
  return 2;
}
