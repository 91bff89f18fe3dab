// The console requests on Windows: the console's own functions, each one
// at a time with the give-back (give_back.cpp), which a Ctrl+C makes on a
// thread of its own. The cursor request is cursor_request.cpp's.
#include <consola/console.h>

#include "backend.h"
#include "give_back.h"

namespace consola {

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

}  // namespace consola
