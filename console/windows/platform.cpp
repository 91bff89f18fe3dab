// The runtime services on Windows: the C runtime's own, with standard output
// flushed after every write, so no text is held back past the console call
// that follows it. Where standard output is a console, the library's own
// output (consola_puts, consola_printf, consola_putchar: both programs')
// goes to it with WriteConsoleA, which the console reads in its output
// code page, as Windows reads every write; Wine's msvcrt would read the C
// runtime's writes in the ANSI code page (1252), and show a box as ÉÍ».
// The formatting stays msvcrt's; files and pipes get the C runtime's bytes.
//
// Only what every MinGW runtime has, so that the compilers of older IDEs
// link the library too: msvcrt.dll's and KERNEL32.dll's own exports. The
// standard streams are msvcrt's _iob (newer headers reach them through
// __acrt_iob_func, which msvcrt.dll lacks), and vprintf is msvcrt's by
// its symbol (MinGW's C++ headers put a printf of their own in its place).
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <consola/console.h>

#include "backend.h"
#include "give_back.h"
#include "scan.h"

#define CONSOLA_TEXT(x) #x
#define CONSOLA_SYMBOL(prefix, name) CONSOLA_TEXT(prefix) name
extern "C" int msvcrt_vprintf(const char* format, va_list args) __asm__(CONSOLA_SYMBOL(__USER_LABEL_PREFIX__, "vprintf"));
extern "C" int msvcrt_vsnprintf(char* buffer, std::size_t count, const char* format, va_list args)
    __asm__(CONSOLA_SYMBOL(__USER_LABEL_PREFIX__, "_vsnprintf"));
extern "C" int msvcrt_vscprintf(const char* format, va_list args) __asm__(CONSOLA_SYMBOL(__USER_LABEL_PREFIX__, "_vscprintf"));

namespace consola {

namespace {

std::FILE* standard_output() { return &_iob[1]; }

// The colour names are the console's own attribute bits.
static_assert(COLOR_AZUL == FOREGROUND_BLUE && COLOR_VERDE == FOREGROUND_GREEN && COLOR_ROJO == FOREGROUND_RED &&
              COLOR_GRIS == FOREGROUND_INTENSITY);
static_assert(COLOR_AGUAMARINA == (FOREGROUND_BLUE | FOREGROUND_GREEN) &&
              COLOR_PURPURA == (FOREGROUND_BLUE | FOREGROUND_RED) &&
              COLOR_AMARILLO == (FOREGROUND_GREEN | FOREGROUND_RED) &&
              COLOR_BLANCO == (FOREGROUND_BLUE | FOREGROUND_GREEN | FOREGROUND_RED));
static_assert(COLOR_AZUL_CLARO == (COLOR_AZUL | FOREGROUND_INTENSITY) &&
              COLOR_ROJO_CLARO == (COLOR_ROJO | FOREGROUND_INTENSITY) &&
              COLOR_BLANCO_BRILLANTE == (COLOR_BLANCO | FOREGROUND_INTENSITY));

// The performance counter when the program started, the zero of
// consola_milisegundos.
LARGE_INTEGER start_count;

// Before main runs: the clock's start, the console's state noted, and the
// control handler registered first (give_back.cpp).
__attribute__((constructor)) void note_console_at_start() {
  QueryPerformanceCounter(&start_count);
  give_back::at_load();
}

// Whether standard output is a console, asked once: the programs never
// change it.
HANDLE console_output() {
  static const HANDLE console = [] {
    HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    return GetConsoleMode(h, &mode) ? h : nullptr;
  }();
  return console;
}

// Text to the console, each line end as CR LF, as the C runtime's text
// mode sends it: a console left without its automatic return still starts
// the next line at column 0.
void write_console(HANDLE console, const char* text, std::size_t size) {
  give_back::enter();
  char chunk[512];
  std::size_t used = 0;
  auto flush = [&] {
    DWORD written = 0;
    if (used != 0) WriteConsoleA(console, chunk, static_cast<DWORD>(used), &written, nullptr);
    used = 0;
  };
  for (std::size_t i = 0; i < size; ++i) {
    if (used + 2 > sizeof chunk) flush();
    if (text[i] == '\n') chunk[used++] = '\r';
    chunk[used++] = text[i];
  }
  flush();
  give_back::leave();
}

}  // namespace

void flush_stdout() { (void)std::fflush(standard_output()); }

// Each write is at the console as it is made: nothing is gathered.
void gather_output(bool) {}
void send_all() { flush_stdout(); }

// The console's own requests, one at a time with the give-back.
BOOL SetConsoleCursorPosition(HANDLE console, COORD position) {
  give_back::enter();
  const BOOL done = ::SetConsoleCursorPosition(console, position);
  give_back::leave();
  return done;
}

BOOL SetConsoleTextAttribute(HANDLE console, WORD attribute) {
  give_back::enter();
  const BOOL done = ::SetConsoleTextAttribute(console, attribute);
  give_back::leave();
  return done;
}

// As cls does: the whole screen buffer, not only its window.
BOOL clear_screen(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  give_back::enter();
  BOOL done = GetConsoleScreenBufferInfo(console, &info);
  if (done) {
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    DWORD filled = 0;
    const COORD home{0, 0};
    FillConsoleOutputCharacterA(console, ' ', cells, home, &filled);
    FillConsoleOutputAttribute(console, info.wAttributes, cells, home, &filled);
    done = ::SetConsoleCursorPosition(console, home);
  }
  give_back::leave();
  return done;
}

// The window, not the buffer it shows a part of.
COORD window_size() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) return COORD{0, 0};
  return COORD{static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1),
               static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1)};
}

namespace crt {

std::FILE* standard_input() { return &_iob[0]; }

int puts(const char* text) {
  if (HANDLE console = console_output()) {
    write_console(console, text, std::strlen(text));
    write_console(console, "\n", 1);
    return 0;
  }
  int result = std::puts(text);
  (void)std::fflush(standard_output());
  return result;
}

// To a console, formatted by msvcrt into a buffer of fixed size; only text
// longer than it takes memory from the heap, and when there is none, what
// fits goes out.
int vprintf(const char* format, va_list args) {
  HANDLE console = console_output();
  if (console == nullptr) {
    int result = msvcrt_vprintf(format, args);
    (void)std::fflush(standard_output());
    return result;
  }
  char fixed[4096];
  va_list count_args;
  va_list again;
  va_copy(count_args, args);
  va_copy(again, args);
  int length = msvcrt_vsnprintf(fixed, sizeof fixed, format, args);  // -1 where it does not fit
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof fixed) {
    length = msvcrt_vscprintf(format, count_args);
    // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): may fail, unlike new
    char* whole = length < 0 ? nullptr : static_cast<char*>(std::malloc(static_cast<std::size_t>(length) + 1));
    if (whole != nullptr) {
      (void)msvcrt_vsnprintf(whole, static_cast<std::size_t>(length) + 1, format, again);
      write_console(console, whole, static_cast<std::size_t>(length));
      std::free(whole);  // NOLINT(cppcoreguidelines-no-malloc)
    } else if (length >= 0) {
      write_console(console, fixed, sizeof fixed - 1);
    }
  } else {
    write_console(console, fixed, static_cast<std::size_t>(length));
  }
  va_end(again);
  va_end(count_args);
  return length;
}

int putchar(int byte) {
  const char c = static_cast<char>(byte);
  if (HANDLE console = console_output()) {
    write_console(console, &c, 1);
    return static_cast<unsigned char>(c);
  }
  int result = std::putchar(byte);
  (void)std::fflush(standard_output());
  return result;
}

std::clock_t clock() { return std::clock(); }

// The performance counter, from the process's start, in double: exact to
// the millisecond for years of ticks, no product overflows, and no 64-bit
// division helper is needed on 32-bit Windows.
long milliseconds() {
  const LARGE_INTEGER start = start_count;
  LARGE_INTEGER frequency;
  LARGE_INTEGER now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  const double ticks = static_cast<double>(now.QuadPart - start.QuadPart);
  return static_cast<long>(ticks * 1000.0 / static_cast<double>(frequency.QuadPart));
}

// Sleep, until the performance counter says: Sleep may end up to a tick
// of the system's timer early.
void sleep(int ms) {
  LARGE_INTEGER frequency;
  LARGE_INTEGER start;
  LARGE_INTEGER now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  const long long end = start.QuadPart + static_cast<long long>(ms) * frequency.QuadPart / 1000 + 1;
  for (QueryPerformanceCounter(&now); now.QuadPart < end; QueryPerformanceCounter(&now)) {
    const long long left_ms = (end - now.QuadPart) * 1000 / frequency.QuadPart;
    Sleep(static_cast<DWORD>(left_ms > 0 ? left_ms : 0));
  }
}

int scan_int(int* value) {
  ByteSource in{
      [](void*) { return std::getchar(); },
      [](int byte, void*) { (void)std::ungetc(byte, standard_input()); },
      nullptr,
  };
  return scan_decimal(in, value);
}

}  // namespace crt

}  // namespace consola
