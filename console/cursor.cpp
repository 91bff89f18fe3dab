#include "console.h"
#include "pending.h"
#include "platform.h"

void gotoxy(int x, int y) {
  before_request();
  COORD coord;
  coord.X = static_cast<SHORT>(x);  // the console takes the low 16 bits
  coord.Y = static_cast<SHORT>(y);
  SetConsoleCursorPosition(GetStdHandle(STD_OUTPUT_HANDLE), coord);
}

void cursor_cambiar(int alto) {
  before_request();
  HANDLE hOut = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_CURSOR_INFO ConCurInf;
  ConCurInf.dwSize = static_cast<DWORD>(alto);  // unchecked: the console refuses 0 and over 100
  ConCurInf.bVisible = TRUE;
  SetConsoleCursorInfo(hOut, &ConCurInf);
}

void cursor_ocultar(int alto) {
  before_request();
  HANDLE hOut = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_CURSOR_INFO ConCurInf;
  ConCurInf.dwSize = static_cast<DWORD>(alto);
  ConCurInf.bVisible = FALSE;
  SetConsoleCursorInfo(hOut, &ConCurInf);
}
