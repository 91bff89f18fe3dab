#include <consola/console.h>

#include "backend.h"

using namespace consola;  // the console's services, by their Windows names

int ForgC = 15;
int BackC = 0;

namespace {

// Background in bits 4..7, foreground in bits 0..3; only the low four bits
// of each colour count.
WORD compose(int fore, int back) { return static_cast<WORD>(((back & 15) << 4) + (fore & 15)); }

void apply(WORD attribute) {
  flush_stdout();
  consola::SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE), attribute);  // the backend's, on Windows too
}

}  // namespace

void textcolor(int c) {
  ForgC = c;
  apply(compose(ForgC, BackC));
}

void textbackground(int c) {
  BackC = c;
  apply(compose(ForgC, BackC));
}

void SetColorAndBackground(int fore, int back) { apply(compose(fore, back)); }
