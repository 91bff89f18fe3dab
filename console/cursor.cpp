#include <consola/console.h>

#include "backend.h"

using namespace consola;  // the console's services, by their Windows names

void gotoxy(int x, int y) {
  flush_stdout();
  COORD coord;
  coord.X = static_cast<SHORT>(x);  // the console takes the low 16 bits
  coord.Y = static_cast<SHORT>(y);
  consola::SetConsoleCursorPosition(GetStdHandle(STD_OUTPUT_HANDLE), coord);  // the backend's, on Windows too
}

namespace {

void set_cursor(int alto, BOOL visible) {
  flush_stdout();
  HANDLE hOut = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_CURSOR_INFO ConCurInf;
  ConCurInf.dwSize = static_cast<DWORD>(alto);  // unchecked: the console refuses 0 and over 100
  ConCurInf.bVisible = visible;
  set_cursor_info(hOut, &ConCurInf);
}

}  // namespace

void cursor_cambiar(int alto) { set_cursor(alto, TRUE); }

void cursor_ocultar(int alto) { set_cursor(alto, FALSE); }
