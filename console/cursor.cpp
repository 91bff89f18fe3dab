#include <consola/console.h>

#include "crt.h"
#include "pending.h"
#include "platform.h"

void gotoxy(int x, int y) {
  before_request();
  COORD coord;
  coord.X = static_cast<SHORT>(x);  // the console takes the low 16 bits
  coord.Y = static_cast<SHORT>(y);
  SetConsoleCursorPosition(GetStdHandle(STD_OUTPUT_HANDLE), coord);
}

namespace {

void set_cursor(int alto, BOOL visible) {
  before_request();
  CONSOLE_CURSOR_INFO info;
  info.dwSize = static_cast<DWORD>(alto);  // unchecked: the console refuses 0 and over 100
  info.bVisible = visible;
  consola::set_cursor_info(GetStdHandle(STD_OUTPUT_HANDLE), &info);
}

}  // namespace

void cursor_cambiar(int alto) { set_cursor(alto, TRUE); }

void cursor_ocultar(int alto) { set_cursor(alto, FALSE); }
