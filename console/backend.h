// The seam: every service that a backend provides to the helpers and to
// the programs, a line each on what it must do. The helpers (cursor.cpp,
// color.cpp, delay.cpp, screen.cpp, key_calls.cpp) are written once
// against it, by the Windows console's names; the build picks the one
// backend that carries it out:
//
//   posix/         control sequences on the terminal at standard output
//   windows/       the console's own functions and msvcrt
//   tests/fake/    a console that keeps what it is asked (the helpers' tests)
//
// Besides these, each backend defines the public calls of
// <consola/console.h> that are its own: off Windows (where they are the
// console's), SetConsoleTitleA, SetConsoleOutputCP and GetConsoleOutputCP.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <ctime>

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

#include <consola/console.h>

#include "pause.h"

namespace consola {

// The Windows console's types and constants that the helpers use: on
// Windows its own, elsewhere the same shapes. (TRUE, FALSE and
// STD_OUTPUT_HANDLE are macros of <windows.h> there.)
#if defined(_WIN32)
using ::BOOL;
using ::COORD;
using ::CONSOLE_CURSOR_INFO;
using ::DWORD;
using ::HANDLE;
using ::SHORT;
using ::WORD;
#else
using BOOL = int;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using SHORT = std::int16_t;
using HANDLE = void*;

struct COORD {
  SHORT X;
  SHORT Y;
};

struct CONSOLE_CURSOR_INFO {
  DWORD dwSize;  // percent of the cell the cursor fills, 1..100
  BOOL bVisible;
};

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
constexpr DWORD STD_OUTPUT_HANDLE = static_cast<DWORD>(-11);
#endif

// The console functions, with the Windows console's names and shapes: on
// Windows the console's own (the two requests passed one at a time with
// the give-back that a Ctrl+C makes on a thread of its own), elsewhere the
// backend's. The helpers name them with the namespace, which on Windows
// tells them from the console's own.
#if defined(_WIN32)
using ::GetStdHandle;
#else
// The console at standard output, or a null handle where standard output
// takes no console requests (a file, a pipe, a dumb terminal); every
// request on a null handle fails and changes nothing.
HANDLE GetStdHandle(DWORD which);
#endif
// The next character lands at `position`; refused off the screen.
BOOL SetConsoleCursorPosition(HANDLE console, COORD position);
// The text written next comes out in `attribute`'s colours: foreground in
// bits 0..3, background in bits 4..7.
BOOL SetConsoleTextAttribute(HANDLE console, WORD attribute);

// The cursor request: the size in `info` (1 to 100; any other is refused
// and changes nothing) and its visibility, each shown as the host can show
// it. A null `info` is refused without a call.
BOOL set_cursor_info(HANDLE console, const CONSOLE_CURSOR_INFO* info);

// Clears the screen as cls does: every cell blank in the attribute of the
// text written next, and the next character at (0, 0).
BOOL clear_screen(HANDLE console);

// Gives the console back what it had before the program's requests: its
// own colours, its own cursor, shown, and its own title.
void restore_console();

// The size in cells of the window that standard output shows, read at
// the call: X columns, Y rows; 0 in both where it cannot be known.
COORD window_size();

// Sends what the program's stdout holds (printf, puts, putchar, fputs,
// fwrite, or std::cout, which writes through it) to the console: the
// first thing every call that sends to the console does, so that the text
// lands at the cell, and in the colour, set before it. Nothing pending
// costs no system call. While output is gathered (below), nothing: the
// library's bytes and the program's are in order already.
void flush_stdout();
// While the library holds the keyboard (a game's loop), a backend may
// gather its bytes with the program's own, in the order written, and
// send them at the next send_all: a frame in few writes. Off sends what
// is gathered.
void gather_output(bool on);
// Sends everything written so far, the program's stdout included: the
// first thing the key calls, the waits, teclado_liberar and
// consola_restablecer do, so that what the program drew is at the console
// before it waits, reads or frees the keyboard.
void send_all();

// The key source: standard input as the key calls read it
// (key_calls.cpp, where the rule of who holds the keyboard is written).
namespace keyboard {

// Where one key call's keys come from, as found at its start: every key
// call begins with find_source and hands what it found to the calls
// after it.
struct Source {
  bool console;  // the console the keys are typed at; otherwise a file or a pipe, whose
                 // bytes are the keys, read through crt::standard_input()
  void* input;   // the backend's own: on Windows, the console's input handle
};
Source find_source();
// Switches the console to the mode a key read needs (no echo, no line
// editing, each key as it comes; VT input off) until leave_key_mode:
// true where it is in force. Until then, an exit, a signal's end or a
// stop gives the program's mode back too, and a signal's end or a stop
// the console's cursor, colours and title.
bool enter_key_mode(Source console);
// Gives the program's mode back, taking first what was typed meanwhile
// where the program's mode would echo it.
void leave_key_mode();
// Waits for the next key and gives it; TECLA_FIN_DE_ENTRADA once the
// console has gone.
int next_key(Source console);
// Tells, without waiting, whether a key, or the console's end, waits; a
// report that gives no key (a focus or mouse report) is none.
bool key_waiting(Source console);
// Tells whether a byte, or the end, waits in standard input's file or
// pipe, or in the C library's buffer of it.
bool stream_byte_waiting();
// Around a wait while the keyboard is the program's: what is typed during
// it not echoed, and left for the next reader; the same ways back as the
// key mode's.
void echo_off();
void echo_back();

}  // namespace keyboard

// The C runtime's services that the helpers and the programs write and
// wait with, as each backend provides them. Each write is at the console
// before it returns, so the text lands at the cell, and in the colour,
// that the request before it set. scan_int, the pause reader, is in
// pause.h.
namespace crt {

int puts(const char* text);  // text and one line end
int vprintf(const char* format, std::va_list args) __attribute__((format(printf, 1, 0)));
int putchar(int byte);        // one byte
std::FILE* standard_input();  // the C runtime's stdin, which the program's own reads use
std::clock_t clock();         // milliseconds since the process started, as delay counts them
long milliseconds();          // milliseconds since the process started, on the monotonic clock
void sleep(int ms);           // returns once at least ms milliseconds have passed on the monotonic clock

}  // namespace crt

}  // namespace consola
