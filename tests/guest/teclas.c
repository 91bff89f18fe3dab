/* Keys read as a program of one's own reads them, for the key tests:
 *   teclas leer      prints each key's value, a line each, until q or the end of input
 *   teclas menu      a menu chosen with the arrows and Enter (tecla_leer alone), then
 *                    "Cargando..." over three delays, then two numbers read with scanf
 *   teclas esperar   waits for one key in colours, with the cursor hidden and a title set,
 *                    as a game does when a signal comes
 *   teclas juego [leer]
 *                    a game's turn: a delay of 2 s after a tecla_pulsada (with leer, after
 *                    a tecla_leer of one key, as a menu's), then the keys typed meanwhile
 *   teclas dormir [leer]
 *                    the same with the sleeping wait
 *   teclas trabajo [numero]
 *                    waits for one key in a job of its own, as a shell would run it (with
 *                    numero, reads a number with scanf there, as numero does): each Ctrl+Z
 *                    stops it, and it prints the terminal's modes then, and goes on as fg does
 *   teclas numero [liberado]
 *                    sets colours, hides the cursor and sets a title, then reads a number
 *                    with scanf (with liberado, after a key call and teclado_liberar)
 *   teclas marco [N] a game's frame, with stdout as the C library buffers it (every other
 *                    use here has it unbuffered): after a key, N whole screens (80x20, each
 *                    row gotoxy then its dots and the screen's number), then cells drawn with
 *                    printf, puts and putchar between moves, some to where the cursor stands
 *                    already; then "fin", and it waits for a key
 *   teclas dibujo    a game's loop that draws without a stop: rows of dots in changing colours,
 *                    after "dibujando", with the cursor hidden, a title and code page 65001
 *   teclas propio    a game's loop in colours, with the cursor hidden, a title and code page
 *                    65001, that handles Ctrl+C itself: "sigue" after it, then a key
 *   teclas segundo_plano salir | segundo_plano matar
 *                    a game's loop in a job of its own, stopped with Ctrl+Z and sent to the
 *                    background as bg does; there it ends by itself (salir: SIGUSR1 ends its
 *                    loop, from the supervisor) or is sent SIGTERM (matar), as kill %1 does;
 *                    it prints how the job ended
 *   teclas linea     keys typed during a delay, then the keyboard freed and a line read with
 *                    fgets, then those keys
 *   teclas cargando  a splash screen's delay before any key call, then a line read with fgets
 *   teclas pausa     a pause written with tecla_pulsada and consola_esperar, then the
 *                    keyboard freed and a number read with scanf
 *   teclas obra si | obra mientras
 *                    a game's loop that reads its keys with if (tecla_pulsada()) or while
 *                    (tecla_pulsada()), then a short wait, then work of its own (it waits in
 *                    sigwait until SIGUSR1, a call the library never makes); at q, "fin", the
 *                    keyboard freed and a line read with fgets
 *   teclas trozos leer | trozos pulsada
 *                    a game's loop whose keys may arrive in pieces: it holds the keyboard,
 *                    then each turn waits 100 ms, does work of its own (sigwait, as obra)
 *                    and reads a key with tecla_leer, or each key waiting with tecla_pulsada;
 *                    "fin" at q
 *   teclas salir manejador | salir volver
 *                    a game's loop left with the keyboard the library's: by a SIGINT
 *                    handler of its own that calls exit(0), or by a return from main
 *   teclas senales   what the signal dispositions are as the keyboard is held and freed,
 *                    as colours are set and given back, a line each
 *   teclas colgado   a game's loop, run as nohup runs it, until the end of input (the
 *                    terminal hung up)
 *   teclas pulsar N  tecla_pulsada N times, with no key typed
 *   teclas lento     a game's loop that waits, then draws a whole frame each time, for a
 *                    terminal that reads slowly: the keys so far on the top row, after "=";
 *                    q ends it
 *   teclas fondo     asks whether a key waits from a job in the background, as ./juego & runs
 *   teclas bucle     a game's loop: each key as it comes, "sin tecla" at the start and each
 *                    time none waits after a key, a short wait while none does, "fin" at q
 *                    or the end of input
 *   teclas ilegible  (Windows) a game's loop on a console whose input can no longer be
 *                    read: its standard input a console handle that gives no input events;
 *                    whether a key waits, then the key read, then "fin"
 * (trabajo, fondo and obra on POSIX only: they are about a shell's jobs and
 * POSIX signals).
 */
#include <consola/console.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#else
#include <windows.h>

/* A control handler older than the library's, as a DLL's may be: Windows
 * calls the newest first, so this one runs only where the library's goes
 * on after giving the console back. In the modes that end at Ctrl+C it
 * ends the program as Windows's own default handling does, with Ctrl+C's
 * status, which Wine's does not give: the probe sees it was reached. */
static volatile LONG ends_at_ctrl_c = 0;

static BOOL WINAPI after_the_library(DWORD event) {
  if (event == CTRL_C_EVENT && ends_at_ctrl_c) ExitProcess(STATUS_CONTROL_C_EXIT);
  return FALSE;
}

__attribute__((constructor(101))) static void registered_before_the_library(void) {
  SetConsoleCtrlHandler(after_the_library, TRUE);
}

static int ilegible(void) {
  HANDLE output = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, 0, NULL);
  SetStdHandle(STD_INPUT_HANDLE, output);
  printf("pulsada %d\n", tecla_pulsada());
  printf("tecla %d\n", tecla_leer());
  printf("fin\n");
  return 0;
}
#endif

static int leer(void) {
  for (;;) {
    int key = tecla_leer();
    printf("tecla %d;\n", key);
    if (key == 'q' || key == TECLA_FIN_DE_ENTRADA) return 0;
  }
}

static int menu(void) {
  int chosen = 0;
  int number = 0;
  int other = 0;
  printf("menu\n");
  for (int key = tecla_leer(); key != TECLA_ENTER; key = tecla_leer()) {
    if (key == TECLA_ABAJO) ++chosen;
    if (key == TECLA_ARRIBA) --chosen;
    if (key == TECLA_FIN_DE_ENTRADA) return 1;
  }
  printf("opcion %d\nCargando", chosen);
  for (int i = 0; i < 3; ++i) {
    delay(100);
    printf(".");
  }
  printf("\nnumeros? ");
  fflush(stdout);
  if (scanf("%d %d", &number, &other) != 2) return 1;
  printf("opcion %d numeros %d %d\n", chosen, number, other);
  return 0;
}

static int esperar(void) {
  textcolor(COLOR_AMARILLO_CLARO);
  textbackground(COLOR_AZUL);
  cursor_ocultar(50);
  SetConsoleTitleA("Serpiente");
  SetConsoleOutputCP(65001);
  printf("esperando\n");
  fflush(stdout);
  printf("tecla %d;\n", tecla_leer());
  return 0;
}

static int juego(int sleeping, const char* first) {
  if (strcmp(first, "leer") == 0) {
    (void)tecla_leer();
  } else {
    (void)tecla_pulsada();
  }
  printf("juego\n");
  if (sleeping) {
    consola_esperar(2000);
  } else {
    delay(2000);
  }
  while (tecla_pulsada()) {
    int key = tecla_leer();
    if (key == TECLA_FIN_DE_ENTRADA) return 0;
    printf("tecla %d;\n", key);
  }
  printf("fin\n");
  return 0;
}

static int bucle(void) {
  int after_key = 1;
  printf("bucle\n");
  for (;;) {
    if (tecla_pulsada()) {
      int key = tecla_leer();
      if (key == TECLA_FIN_DE_ENTRADA || key == 'q') break;
      printf("tecla %d;\n", key);
      after_key = 1;
    } else {
      if (after_key) printf("sin tecla\n");
      after_key = 0;
      consola_esperar(10);
    }
  }
  printf("fin\n");
  return 0;
}

#ifndef _WIN32
static int same_modes(const struct termios* a, const struct termios* b) {
  return a->c_lflag == b->c_lflag && a->c_iflag == b->c_iflag && a->c_oflag == b->c_oflag &&
         memcmp(a->c_cc, b->c_cc, sizeof a->c_cc) == 0;
}

/* The supervisor, in the terminal's session as a shell is, and the program
 * in a job of its own in the foreground. */
static int numero(const char* how);

static int trabajo(const char* what) {
  struct termios before, stopped;
  int status = 0;
  signal(SIGTTOU, SIG_IGN);
  tcgetattr(0, &before);
  pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    tcsetpgrp(0, getpgrp());
    signal(SIGTTOU, SIG_DFL);
    return strcmp(what, "numero") == 0 ? numero("") : esperar();
  }
  setpgid(job, job);
  tcsetpgrp(0, job);
  int stops = 0;
  for (waitpid(job, &status, WUNTRACED); WIFSTOPPED(status); waitpid(job, &status, WUNTRACED)) {
    tcgetattr(0, &stopped);
    printf("%s con %s\n", stops++ == 0 ? "detenido" : "detenido otra vez",
           same_modes(&before, &stopped) ? "los modos del programa" : "otros modos");
    fflush(stdout);
    tcsetpgrp(0, job); /* fg */
    kill(-job, SIGCONT);
  }
  if (stops == 0) printf("no se detuvo\n");
  tcsetpgrp(0, getpgrp());
  tcgetattr(0, &stopped);
  printf(same_modes(&before, &stopped) ? "terminado con los modos del programa\n" : "terminado con otros modos\n");
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

#endif

/* A line read with fgets, shown between brackets. */
static int read_line(void) {
  char line[64];
  printf("linea? ");
  if (fgets(line, sizeof line, stdin) == NULL) return 1;
  line[strcspn(line, "\n")] = '\0';
  printf("linea [%s]\n", line);
  return 0;
}

static int linea(void) {
  (void)tecla_pulsada();
  printf("espera\n");
  delay(2000);
  teclado_liberar();
  if (read_line() != 0) return 1;
  while (tecla_pulsada()) printf("tecla %d;\n", tecla_leer());
  return 0;
}

static int cargando(void) {
  printf("MI JUEGO - cargando...\n");
  delay(2000);
  return read_line();
}

static int numero(const char* how) {
  int number = 0;
  textcolor(COLOR_AMARILLO_CLARO);
  textbackground(COLOR_AZUL);
  cursor_ocultar(50);
  SetConsoleTitleA("Serpiente");
  SetConsoleOutputCP(65001);
  if (strcmp(how, "liberado") == 0) {
    (void)tecla_pulsada();
    teclado_liberar();
  }
  printf("numero? ");
  if (scanf("%d", &number) != 1) return 1;
  printf("numero %d\n", number);
  return 0;
}

static volatile sig_atomic_t interrupted = 0;
static void on_interrupt(int signal) {
  (void)signal;
  interrupted = 1;
}

static int dibujo(void) {
  cursor_ocultar(50);
  SetConsoleTitleA("Serpiente");
  SetConsoleOutputCP(65001);
  textcolor(COLOR_BLANCO);
  printf("dibujando\n");
  for (int i = 0;; ++i) {
    (void)tecla_pulsada();
    for (int row = 1; row <= 10; ++row) {
      textcolor(1 + (row + i) % 14);
      textbackground((row + i) % 7);
      gotoxy(0, row);
      consola_printf("%06d ..........................................", i);
    }
  }
  return 0;
}

/* A game that handles Ctrl+C itself and goes on: its console stays as it
 * set it. */
static int propio(void) {
  textcolor(COLOR_AMARILLO_CLARO);
  textbackground(COLOR_AZUL);
  cursor_ocultar(50);
  SetConsoleTitleA("Serpiente");
  SetConsoleOutputCP(65001);
  signal(SIGINT, on_interrupt);
  printf("propio\n");
  while (!interrupted) {
    if (tecla_pulsada()) (void)tecla_leer();
    consola_esperar(10);
  }
  printf("sigue\n");
  printf("tecla %d;\n", tecla_leer());
  return 0;
}

static int marco(int screens) {
  (void)tecla_leer();
  for (int n = 0; n < screens; ++n) {
    (void)tecla_pulsada();
    for (int row = 0; row < 20; ++row) {
      gotoxy(0, row);
      printf("%02d ...............................................................................", n);
    }
  }
  (void)tecla_pulsada();  /* the keyboard held: a game's loop */
  pantalla_borrar();
  textcolor(COLOR_AMARILLO_CLARO);
  gotoxy(10, 2);
  puts("hola"); /* its own write, at its line end */
  gotoxy(0, 4);
  printf("ab");
  gotoxy(2, 4); /* there already */
  putchar('c');
  gotoxy(0, 5);
  printf("\xc3\xb1"); /* one cell, two bytes */
  gotoxy(2, 5);
  putchar('Y');
  gotoxy(0, 6);
  printf("\t"); /* to the next tab stop */
  gotoxy(1, 6);
  putchar('T');
  gotoxy(0, 7);
  consola_printf("mn");
  gotoxy(2, 7);
  putchar('o');
  gotoxy(0, 9);
  printf("fin");
  (void)tecla_leer();
  return 0;
}

static int pausa(void) {
  int number = 0;
  printf("pausa\n");
  while (!tecla_pulsada()) consola_esperar(10);
  printf("tecla %d;\n", tecla_leer());
  teclado_liberar();
  printf("numero? ");
  if (scanf("%d", &number) != 1) return 1;
  printf("numero %d\n", number);
  return 0;
}

static int lento(void) {
  char keys[128] = "=";
  char dots[80];
  memset(dots, '.', sizeof dots - 1);
  dots[sizeof dots - 1] = '\0';
  for (;;) {
    while (tecla_pulsada()) {
      int key = tecla_leer();
      if (key == 'q' || key == TECLA_FIN_DE_ENTRADA) return 0;
      if (strlen(keys) < sizeof keys - 8) sprintf(keys + strlen(keys), " %d", key);
    }
    consola_esperar(10);
    gotoxy(0, 0);
    printf("%s", keys);
    for (int row = 2; row < 22; ++row) {
      gotoxy(0, row);
      printf("%s", dots);
    }
  }
}

#ifndef _WIN32
static void own_work(void) {
  sigset_t set;
  int taken = 0;
  sigemptyset(&set);
  sigaddset(&set, SIGUSR1);
  sigwait(&set, &taken);
}

static void exits(int signal) {
  (void)signal;
  exit(0);
}

static int salir(const char* how) {
  if (strcmp(how, "manejador") == 0) signal(SIGINT, exits);
  printf("juego\n");
  while (!tecla_pulsada()) consola_esperar(10);
  return 0;
}

static void exits_told(int signal, siginfo_t* info, void* context) {
  (void)signal;
  (void)info;
  (void)context;
  exit(0);
}

static const char* disposition(int signal) {
  struct sigaction now;
  sigaction(signal, NULL, &now);
  if ((now.sa_flags & SA_SIGINFO) != 0) return now.sa_sigaction == exits_told ? "suyo" : "otro";
  if (now.sa_handler == SIG_DFL) return "por omision";
  if (now.sa_handler == SIG_IGN) return "ignorada";
  if (now.sa_handler == exits) return "suyo";
  return (now.sa_flags & SA_RESTART) != 0 ? "de la biblioteca, que reanuda" : "de la biblioteca";
}

static int senales(void) {
  printf("antes: %s\n", disposition(SIGINT));
  (void)tecla_pulsada();
  printf("retenido: %s\n", disposition(SIGINT));
  teclado_liberar();
  printf("liberado: %s\n", disposition(SIGINT));
  textcolor(COLOR_AMARILLO_CLARO);
  printf("con colores: %s\n", disposition(SIGINT));
  consola_restablecer();
  printf("restablecido: %s\n", disposition(SIGINT));
  (void)tecla_pulsada();
  signal(SIGTERM, exits);
  teclado_liberar();
  printf("el suyo, puesto entretanto: %s\n", disposition(SIGTERM));
  signal(SIGINT, exits);
  (void)tecla_pulsada();
  printf("el suyo, puesto antes: %s\n", disposition(SIGINT));
  signal(SIGHUP, SIG_IGN);
  teclado_liberar();
  (void)tecla_pulsada();
  printf("ignorada: %s\n", disposition(SIGHUP));
  struct sigaction told;
  memset(&told, 0, sizeof told);
  told.sa_sigaction = exits_told;
  told.sa_flags = SA_SIGINFO;
  sigemptyset(&told.sa_mask);
  teclado_liberar();
  sigaction(SIGQUIT, &told, NULL);
  (void)tecla_pulsada();
  printf("el suyo, con SA_SIGINFO: %s\n", disposition(SIGQUIT));
  return 0;
}

static int colgado(void) {
  signal(SIGHUP, SIG_IGN); /* as nohup runs it */
  printf("colgado\n");
  for (;;) {
    if (!tecla_pulsada()) {
      consola_esperar(10);
    } else if (tecla_leer() == TECLA_FIN_DE_ENTRADA) {
      return 0;
    }
  }
}

static int obra(const char* shape) {
  const int every = strcmp(shape, "mientras") == 0;
  int ended = 0;
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGUSR1);
  sigprocmask(SIG_BLOCK, &set, NULL);
  printf("obra\n");
  while (!ended) {
    while (tecla_pulsada()) {
      int key = tecla_leer();
      if (key == 'q' || key == TECLA_FIN_DE_ENTRADA) {
        ended = 1;
        break;
      }
      printf("tecla %d;\n", key);
      if (!every) break;
    }
    if (ended) break;
    consola_esperar(1);
    own_work();
  }
  printf("fin\n");
  teclado_liberar();
  return read_line();
}

static int trozos(const char* how) {
  const int with_read = strcmp(how, "leer") == 0;
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGUSR1);
  sigprocmask(SIG_BLOCK, &set, NULL);
  (void)tecla_pulsada();
  printf("trozos\n");
  for (;;) {
    consola_esperar(100);
    own_work();
    while (with_read || tecla_pulsada()) {
      int key = tecla_leer();
      if (key == 'q' || key == TECLA_FIN_DE_ENTRADA) {
        printf("fin\n");
        return 0;
      }
      printf("tecla %d;\n", key);
      if (with_read) break;
    }
  }
}
#endif

#ifndef _WIN32
/* Waits for the job: where a signal stopped it rather than it ending, says
 * by which, and kills it. */
static int stopped_not_ended(pid_t job, int* status) {
  waitpid(job, status, WUNTRACED);
  if (!WIFSTOPPED(*status)) return 0;
  printf("detenido por la senal %d\n", WSTOPSIG(*status));
  kill(job, SIGKILL);
  waitpid(job, status, 0);
  return 1;
}

static volatile sig_atomic_t told_to_end = 0;
static void end_told(int signal) {
  (void)signal;
  told_to_end = 1;
}

/* A game's loop stopped and sent to the background: from there neither its
 * end nor a signal's may switch the terminal's modes, which would stop it
 * with SIGTTOU instead of ending it. */
static int segundo_plano(const char* how) {
  int status = 0;
  signal(SIGTTOU, SIG_IGN);
  pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    tcsetpgrp(0, getpgrp());
    signal(SIGTTOU, SIG_DFL);
    signal(SIGUSR1, end_told);
    textcolor(COLOR_AMARILLO_CLARO);
    printf("juego\n");
    while (!told_to_end) {
      if (tecla_pulsada()) (void)tecla_leer();
      consola_esperar(10);
    }
    return 0;
  }
  setpgid(job, job);
  tcsetpgrp(0, job);
  waitpid(job, &status, WUNTRACED);
  if (!WIFSTOPPED(status)) {
    printf("no se detuvo\n");
    return 1;
  }
  tcsetpgrp(0, getpgrp()); /* bg: the job goes on, the terminal stays the shell's */
  kill(-job, SIGCONT);
  printf("en segundo plano\n");
  kill(job, strcmp(how, "matar") == 0 ? SIGTERM : SIGUSR1);
  if (stopped_not_ended(job, &status)) return 1;
  if (WIFSIGNALED(status)) printf("terminado por la senal %d\n", WTERMSIG(status));
  if (WIFEXITED(status)) printf("terminado con %d\n", WEXITSTATUS(status));
  return 0;
}

/* A job in the background: its key call must not switch the terminal's
 * modes, which would stop it with SIGTTOU. */
static int fondo(void) {
  struct termios before, after;
  int status = 0;
  tcgetattr(0, &before);
  pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    printf("pulsada %d\n", tecla_pulsada());
    return 0;
  }
  setpgid(job, job);
  if (stopped_not_ended(job, &status)) return 1;
  tcgetattr(0, &after);
  printf(same_modes(&before, &after) ? "terminado con los modos del programa\n" : "terminado con otros modos\n");
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

#endif

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  if (strcmp(mode, "marco") != 0) setvbuf(stdout, NULL, _IONBF, 0);
#ifdef _WIN32
  ends_at_ctrl_c = strcmp(mode, "esperar") == 0 || strcmp(mode, "numero") == 0 || strcmp(mode, "dibujo") == 0;
#endif
  if (strcmp(mode, "leer") == 0) return leer();
  if (strcmp(mode, "menu") == 0) return menu();
  if (strcmp(mode, "esperar") == 0) return esperar();
  if (strcmp(mode, "juego") == 0) return juego(0, argc > 2 ? argv[2] : "");
  if (strcmp(mode, "dormir") == 0) return juego(1, argc > 2 ? argv[2] : "");
#ifndef _WIN32
  if (strcmp(mode, "trabajo") == 0) return trabajo(argc > 2 ? argv[2] : "");
  if (strcmp(mode, "segundo_plano") == 0) return segundo_plano(argc > 2 ? argv[2] : "");
  if (strcmp(mode, "fondo") == 0) return fondo();
  if (strcmp(mode, "obra") == 0) return obra(argc > 2 ? argv[2] : "");
  if (strcmp(mode, "trozos") == 0) return trozos(argc > 2 ? argv[2] : "");
  if (strcmp(mode, "salir") == 0) return salir(argc > 2 ? argv[2] : "");
  if (strcmp(mode, "senales") == 0) return senales();
  if (strcmp(mode, "colgado") == 0) return colgado();
#else
  if (strcmp(mode, "ilegible") == 0) return ilegible();
#endif
  if (strcmp(mode, "linea") == 0) return linea();
  if (strcmp(mode, "numero") == 0) return numero(argc > 2 ? argv[2] : "");
  if (strcmp(mode, "cargando") == 0) return cargando();
  if (strcmp(mode, "pausa") == 0) return pausa();
  if (strcmp(mode, "propio") == 0) return propio();
  if (strcmp(mode, "dibujo") == 0) return dibujo();
  if (strcmp(mode, "marco") == 0) return marco(argc > 2 ? atoi(argv[2]) : 0);
  if (strcmp(mode, "lento") == 0) return lento();
  if (strcmp(mode, "bucle") == 0) return bucle();
  if (strcmp(mode, "pulsar") == 0) {
    for (int i = argc > 2 ? atoi(argv[2]) : 0; i > 0; --i) (void)tecla_pulsada();
    return 0;
  }
  fprintf(stderr, "usage: teclas leer | menu | esperar | juego [leer] | dormir [leer] | trabajo [numero] | fondo"
                  " | segundo_plano salir | segundo_plano matar | linea | numero [liberado] | cargando | pausa | propio | dibujo | marco [N] | obra si | obra mientras | trozos leer | trozos pulsada | salir manejador | salir volver | senales | colgado | pulsar N | lento"
                  " | bucle\n");
  return 2;
}
