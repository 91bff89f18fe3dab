/* consola: the console helpers for a program of one's own, in C or C++.
 *
 *   #include <consola/console.h>
 *
 * Columns and rows count from 0 at the top-left cell. Colour numbers are the
 * Windows console's, 0 to 15: bit 0 blue, bit 1 green, bit 2 red, bit 3
 * bright (0 black, 1 blue, 2 green, 4 red, 7 light grey, 10 light green,
 * 12 light red, 14 yellow, 15 bright white).
 *
 * Text written with printf, puts, putchar, fputs or fwrite to stdout, or
 * with std::cout, before a call here reaches the console before that call's
 * request or text: it lands at the cell, and in the colour, set before it,
 * and text written before delay() is on the screen while it waits (in a
 * game's loop, a frame goes out whole: see consola_puts below).
 *
 * The library leaves the program's own as it is: its locale, its signal
 * dispositions and mask, its stdio buffers (it only sends what stdout
 * holds). It needs the C library only.
 *
 * At its end, a program that changed the colours, the cursor or the title
 * calls consola_restablecer(): otherwise what the terminal shows next
 * comes out in the program's colours.
 */
#ifndef CONSOLA_CONSOLE_H
#define CONSOLA_CONSOLE_H

/* On Windows, SetConsoleTitleA, SetConsoleOutputCP and GetConsoleOutputCP
 * are the console's own functions, declared here as <windows.h> declares
 * them; this header does not include it, so a program's own max, min,
 * ERROR or POINT keep their names. A program that needs more of the
 * console's own (SetConsoleCP, say) includes <windows.h> itself, before
 * or after this header. */
#ifdef _WIN32
#define CONSOLA_CONSOLE_FUNCTION(type) __declspec(dllimport) type __stdcall /* NOLINT(bugprone-macro-parentheses): a type */
#else
#define CONSOLA_CONSOLE_FUNCTION(type) type
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Cursor position and shape. */
void gotoxy(int x, int y);     /* the next character lands in column x, row y */
void cursor_cambiar(int alto); /* a cursor of alto percent (1 to 100) of the cell, shown */
void cursor_ocultar(int alto); /* the same, hidden */

/* Text colour, for the text written next. */
/* NOLINTBEGIN(bugprone-dynamic-static-initializers): declarations only */
extern int ForgC; /* the foreground last given to textcolor; starts at 15 */
extern int BackC; /* the background last given to textbackground; starts at 0 */
/* NOLINTEND(bugprone-dynamic-static-initializers) */
void textcolor(int c);
void textbackground(int c);
void SetColorAndBackground(int fore, int back); /* leaves ForgC and BackC as they are */

/* The 16 colours by the names a Windows console's color command gives
 * them in Spanish, without accents; the numbers work as before. The yellow
 * of caretshow's and loadbar's captions, 14, is COLOR_AMARILLO_CLARO. */
enum {
  COLOR_NEGRO,
  COLOR_AZUL,
  COLOR_VERDE,
  COLOR_AGUAMARINA,
  COLOR_ROJO,
  COLOR_PURPURA,
  COLOR_AMARILLO,
  COLOR_BLANCO,
  COLOR_GRIS,
  COLOR_AZUL_CLARO,
  COLOR_VERDE_CLARO,
  COLOR_AGUAMARINA_CLARO,
  COLOR_ROJO_CLARO,
  COLOR_PURPURA_CLARO,
  COLOR_AMARILLO_CLARO,
  COLOR_BLANCO_BRILLANTE
};

/* Returns once at least n milliseconds have passed, keeping a processor busy. */
void delay(int n);

/* Returns once at least n milliseconds have passed on a clock that no
 * change of the date moves, sleeping meanwhile: the wait of a program
 * that runs long, such as a game's loop. Like delay, it first sends what
 * stdout holds, so the text written before it is on the screen while it
 * waits; a signal handled meanwhile does not end it early. */
void consola_esperar(int n);

/* Milliseconds since the program started, on a clock that no change of
 * the date or the time moves: for a stopwatch, or a game's timing (clock()
 * counts processor time on POSIX systems, and time() whole seconds). */
long consola_milisegundos(void);

/* The screen: every cell blank in the current colours, and the cursor at
 * (0, 0), as cls does (on a Windows console, the whole screen buffer; on a
 * terminal, the screen, not the lines scrolled above it). Its size, as the
 * user sees it now, read at each call, so a window resized since is told
 * as it is: on a Windows console, its window, while gotoxy reaches the
 * whole buffer beyond it. Where the size cannot be known (not a terminal
 * or a console, or one that does not say), 80 columns and 25 rows. */
void pantalla_borrar(void);
int pantalla_columnas(void);
int pantalla_filas(void);

/* The window title. */
CONSOLA_CONSOLE_FUNCTION(int) SetConsoleTitleA(const char* title);

/* The console's output code page, as a Windows console has one: how the
 * bytes above 127 that consola_printf, consola_puts and consola_putchar
 * write are shown. 437 (the default: putchar(201) is a double-line corner),
 * 850 (Western Windows consoles', Spain's and Latin America's), or 65001
 * (UTF-8: text from a UTF-8 source, accents and all). Returns 0 for any
 * other, which leaves the code page as it was. */
CONSOLA_CONSOLE_FUNCTION(int) SetConsoleOutputCP(unsigned int code_page);
CONSOLA_CONSOLE_FUNCTION(unsigned int) GetConsoleOutputCP(void);

/* Keys, one at a time, as a menu or a game reads them: no Enter, no echo.
 * A character comes back as its byte in the output code page, the byte
 * that consola_printf shows as that character (n with tilde is 164 in 437
 * and in 850; in 65001, each byte of its UTF-8 in turn); a character the
 * code page has no byte for (A with acute in 437, the euro sign in both)
 * gives TECLA_OTRA. Enter, Tab, Backspace and Esc come back as the values
 * below on every terminal, the keys that are no character as one value
 * each, above 255, whatever Shift, Ctrl or Alt was held with them (Alt
 * with a letter gives the letter). Any other key that is no character
 * (F13 and up, Print, Pause, the Windows and Menu keys) gives TECLA_OTRA;
 * a key held down repeats; Shift, Ctrl, Alt or AltGr alone, and a dead
 * key, give nothing, and the character they make comes as the next key. On Windows the key
 * is read as Unicode and given in the output code page, where the
 * console's own byte reads (scanf) use its input code page. From a file
 * or a pipe, the bytes of standard input, as getchar reads them. */
enum {
  TECLA_FIN_DE_ENTRADA = -1, /* the input has ended: no key will come */
  TECLA_RETROCESO = 8,       /* Backspace */
  TECLA_TAB = 9,
  TECLA_ENTER = 13,
  TECLA_ESC = 27,
  TECLA_ARRIBA = 256,
  TECLA_ABAJO,
  TECLA_IZQUIERDA,
  TECLA_DERECHA,
  TECLA_INICIO,   /* Home */
  TECLA_FIN,      /* End */
  TECLA_REPAG,    /* Page Up */
  TECLA_AVPAG,    /* Page Down */
  TECLA_INSERTAR, /* Insert */
  TECLA_SUPRIMIR, /* Delete */
  TECLA_F1,
  TECLA_F2,
  TECLA_F3,
  TECLA_F4,
  TECLA_F5,
  TECLA_F6,
  TECLA_F7,
  TECLA_F8,
  TECLA_F9,
  TECLA_F10,
  TECLA_F11,
  TECLA_F12,
  TECLA_OTRA /* a key that is none of these and no character */
};
int tecla_leer(void);    /* waits for one key */
int tecla_pulsada(void); /* 1 when a key waits to be read (or the input has ended), else 0; never waits */

/* Who has the keyboard. tecla_pulsada gives it to the key calls, and
 * they keep it through the program's own code, its waits and its
 * tecla_leer calls (a game's loop): no key typed then is echoed or lost.
 * A tecla_leer made while the keyboard is the program's (a menu read with
 * tecla_leer alone) and a delay() or consola_esperar() made while it is
 * the program's leave it the program's as they return; during such a
 * wait a key typed is not echoed, and stays for whatever reads next: a
 * key call, the program's own line read, or the shell after the program.
 * teclado_liberar() gives the keyboard back to the program, and does
 * nothing where it is the program's already: call it before every line
 * read of a program that reads keys (scanf, getchar, fgets, std::cin), so
 * that the line is echoed and edited; the keys typed before it and not
 * read are not given to that line. consola_restablecer, an exit, and a
 * signal or Ctrl+Z that ends or stops the program give it back too. */
void teclado_liberar(void);

/* Gives the console back what it had when the program started, of what
 * the program changed: its own colours, its own cursor, shown, and its
 * title (on a terminal, where it keeps a stack of titles); a terminal gets
 * nothing for what the program left alone. On Windows, the attribute, the
 * cursor, the title and the output and input code pages that the console
 * had when the program started (a title that read as empty then is left
 * as the program set it): the code pages outlive the program there. */
void consola_restablecer(void);

/* The console's own output, as caretshow and loadbar write theirs: every
 * byte at the console before the call returns, nothing lost on a terminal
 * left non-blocking, and each byte above 127 shown as the character it is
 * in the output code page, on every terminal (in a file or a pipe, the
 * byte itself). While the key calls hold the keyboard (a game's loop,
 * from a tecla_pulsada), a terminal gets a frame whole instead: what the
 * helpers and these calls send, and what the program writes to stdout, in
 * the order written, by the next key call, delay(), consola_esperar(),
 * teclado_liberar() or consola_restablecer(), or the program's end. */
int consola_puts(const char* text); /* text and one line end */
int consola_printf(const char* format, ...)
#if defined(__GNUC__) || defined(__clang__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
int consola_putchar(int byte);

#ifdef __cplusplus
}
#endif

#endif /* CONSOLA_CONSOLE_H */
