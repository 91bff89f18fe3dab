/* A program of one's own that checks that the library is a guest in it:
 * text written with the C library and with the library's own output calls
 * comes out in the order written, the program's locale and its SIGPIPE
 * disposition are as it set them, and consola_restablecer gives the
 * console back. It is C, and C++ too (built both ways).
 *
 *   guest          on a terminal: "AB" on row 0 and "CDEFG" on row 1, a line
 *                  of wide text on row 3, then "bien" (or what is wrong), and
 *                  "fin" at (0, 6) after consola_restablecer (on Windows,
 *                  which first sets both code pages to 65001, with the C
 *                  runtime's putchar(218) at (0, 5) before it, in the code
 *                  page the console had)
 *   guest tubo     the library's own output alone, for a pipe whose reader
 *                  has gone: exit status 0 when nothing of the program's
 *                  changed, 3 otherwise
 *   guest pendiente  the same, from a program that blocks SIGPIPE and holds
 *                  one pending: it is still pending afterwards, and still
 *                  blocked
 *   guest titulos  restores with no title set, and after one title and after
 *                  two: each gives back the terminal's own title, and only
 *                  it; then "listo"
 *   guest acentos CP  the title "Menú" in the bytes of output code page CP
 *                  (437 or 65001), then "listo"
 *   guest restablecer-nada   consola_restablecer with nothing changed, then "listo"
 *   guest restablecer-color  the colours changed, consola_restablecer, then "listo"
 *   guest restablecer-rechazado  the colours changed and two cursor requests the console
 *                    refuses (sizes 0 and 101), consola_restablecer, then "listo"
 *   guest restablecer-otra-vez  the cursor hidden, consola_restablecer, the colours
 *                    changed, consola_restablecer again, then "listo"
 *   guest sin-locale  the library's calls in a program that never chose a
 *                  locale: it is still in "C" afterwards, whatever the
 *                  environment says, for the whole process and for its
 *                  thread ("bien", exit status 0; 3 otherwise)
 */
#ifndef _WIN32
#define _POSIX_C_SOURCE 200809L /* sigaction, in strict C */
#endif
#include <consola/console.h>

#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#ifdef __cplusplus
#include <iostream>
#endif
#ifndef _WIN32
#include <signal.h>
#include <wchar.h>
#else
#include <windows.h> /* SetConsoleCP, which the header leaves to it; after the header */
#endif

static char locale_set[256];
static int wrong = 0;

static void check(int ok, const char* what) {
  if (!ok) {
    printf("mal: %s\n", what);
    wrong = 1;
  }
}

static void check_own(void) {
  const char* now = setlocale(LC_ALL, NULL);
  check(now != NULL && strcmp(now, locale_set) == 0, "el locale cambió");
#ifndef _WIN32
  {
    struct sigaction pipe_action;
    sigset_t mask;
    sigaction(SIGPIPE, NULL, &pipe_action);
    check(pipe_action.sa_handler == SIG_DFL, "SIGPIPE cambió");
    sigprocmask(SIG_BLOCK, NULL, &mask);
    check(!sigismember(&mask, SIGPIPE), "SIGPIPE quedó bloqueada");
  }
#endif
}

static void own_output(void) {
  consola_puts("uno");
  consola_printf("%d", 2);
  consola_putchar('3');
  gotoxy(0, 0);
  textcolor(12);
  SetConsoleTitleA("tubo");
  consola_restablecer();
}

int main(int argc, char** argv) {
  const char* set;
  if (argc > 1 && strcmp(argv[1], "sin-locale") == 0) {
    own_output();
    set = setlocale(LC_CTYPE, NULL);
    check(set != NULL && strcmp(set, "C") == 0, "LC_CTYPE dejó de ser C");
    set = setlocale(LC_ALL, NULL);
    check(set != NULL && strcmp(set, "C") == 0, "el locale dejó de ser C");
    /* Nor a locale of the thread's own over the global one, which
     * setlocale does not report: the C library's conversions would use it. */
#ifndef _WIN32
    check(uselocale((locale_t)0) == LC_GLOBAL_LOCALE, "el hilo tiene un locale propio");
#endif
    check(MB_CUR_MAX == 1, "MB_CUR_MAX dejó de ser 1");
    if (!wrong) printf("bien");
    return wrong ? 3 : 0;
  }
  if (argc > 2 && strcmp(argv[1], "acentos") == 0) {
    const int utf8 = strcmp(argv[2], "65001") == 0;
    SetConsoleOutputCP(utf8 ? 65001 : 437);
    SetConsoleTitleA(utf8 ? "Men\xc3\xba" : "Men\xa3");
    consola_puts("listo");
    return 0;
  }
  if (argc > 1 && strncmp(argv[1], "restablecer-", 12) == 0) {
    if (strcmp(argv[1], "restablecer-otra-vez") == 0) {
      cursor_ocultar(50);
      consola_restablecer();
    }
    if (strcmp(argv[1], "restablecer-rechazado") == 0) {
      cursor_cambiar(0);
      cursor_ocultar(101);
    }
    if (strcmp(argv[1], "restablecer-nada") != 0) textcolor(14);
    consola_restablecer();
    consola_puts("listo");
    return 0;
  }
  if (argc > 1 && strcmp(argv[1], "titulos") == 0) {
    consola_restablecer();
    SetConsoleTitleA("uno");
    consola_restablecer();
    SetConsoleTitleA("dos");
    SetConsoleTitleA("tres");
    consola_restablecer();
    consola_restablecer();
    consola_puts("listo");
    return 0;
  }
#ifndef _WIN32
  if (argc > 1 && strcmp(argv[1], "pendiente") == 0) {
    sigset_t pipe_signal, mask, pending;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    sigprocmask(SIG_BLOCK, &pipe_signal, NULL);
    raise(SIGPIPE);
    own_output();
    sigprocmask(SIG_BLOCK, NULL, &mask);
    sigpending(&pending);
    return sigismember(&mask, SIGPIPE) && sigismember(&pending, SIGPIPE) ? 0 : 3;
  }
#endif
  set = setlocale(LC_ALL, "");
  strncpy(locale_set, set != NULL ? set : "", sizeof locale_set - 1);
  check(ForgC == 15 && BackC == 0, "ForgC y BackC no empiezan en 15 y 0");

  if (argc > 1 && strcmp(argv[1], "tubo") == 0) {
    own_output();
    check_own();
    return wrong ? 3 : 0;
  }

  gotoxy(0, 0);
  printf("A");
  consola_puts("B");
  fputs("C", stdout);
  consola_putchar('D');
#ifdef __cplusplus
  std::cout << "E";
#else
  fwrite("E", 1, 1, stdout);
#endif
  consola_printf("%s", "F");
  printf("G\n");

  textcolor(14);
  textbackground(1);
  cursor_ocultar(10);
  SetConsoleTitleA("Invitado");
  gotoxy(0, 3);
  check_own();
#ifndef _WIN32
  check(printf("%ls\n", L"A\u00f1o 2: \u00f1and\u00fa") > 0, "printf de texto ancho");
#else
  printf("\n");
#endif
  if (!wrong) printf("bien");
#ifdef _WIN32
  /* Code pages that outlive the program in its console. */
  SetConsoleOutputCP(65001);
  SetConsoleCP(65001);
#endif
  consola_restablecer();
#ifdef _WIN32
  /* The C runtime's own putchar of a byte above 127, as it shows. */
  gotoxy(0, 5);
  putchar(218);
#endif
  gotoxy(0, 6);
  printf("fin");
  fflush(stdout);
  return 0;
}
