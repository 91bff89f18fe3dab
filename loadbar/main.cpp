// loadbar: a mock loading screen. A yellow caption, a light-green frame the
// width of an 80-column screen, and a light-red bar that fills it one cell
// every 80 ms.
#include <consola/console.h>

namespace {

// Code page 437 box-drawing bytes.
constexpr int kDownRight = 218;  // ┌
constexpr int kDownLeft = 191;   // ┐
constexpr int kUpRight = 192;    // └
constexpr int kUpLeft = 217;     // ┘
constexpr int kVertical = 179;   // │
constexpr int kHorizontal = 196; // ─
constexpr int kFullBlock = 219;  // █

constexpr int kYellow = 14;
constexpr int kLightGreen = 10;
constexpr int kLightRed = 12;
constexpr int kBrightWhite = 15;

}  // namespace

int main() {
  textcolor(kYellow);
  gotoxy(28, 5);
  consola_printf("PROGRAMA CARGANDO");

  textcolor(kLightGreen);
  gotoxy(0, 8);
  consola_putchar(kDownRight);
  gotoxy(79, 8);
  consola_putchar(kDownLeft);
  gotoxy(0, 9);
  consola_putchar(kVertical);
  gotoxy(0, 10);
  consola_putchar(kUpRight);
  gotoxy(79, 10);
  consola_putchar(kUpLeft);
  gotoxy(79, 9);
  consola_putchar(kVertical);
  for (int i = 1; i <= 78; ++i) {
    gotoxy(i, 8);
    consola_putchar(kHorizontal);
    gotoxy(i, 10);
    consola_putchar(kHorizontal);
  }

  textcolor(kLightRed);
  for (int i = 1; i <= 78; ++i) {
    delay(80);
    gotoxy(i, 9);
    consola_putchar(kFullBlock);
  }

  gotoxy(0, 20);
  textcolor(kBrightWhite);
  return 0;
}
