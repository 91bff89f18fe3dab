/* A program of one's own whose names are a learner's: max, min, ERROR
 * and POINT, which <windows.h> takes for its own, beside the helpers and
 * the console functions the header declares. It is C and C++ alike. */
#include <consola/console.h>

#include <stdio.h>

static int max(int a, int b) { return a > b ? a : b; }
static int min(int a, int b) { return a < b ? a : b; }
enum { ERROR = 7 };
typedef struct {
  int x, y;
} POINT;

int main(void) {
  POINT p = {1, 2};
  SetConsoleTitleA("nombres");
  (void)GetConsoleOutputCP();
  printf("max %d min %d ERROR %d POINT %d\n", max(p.x, 3), min(p.x, p.y), ERROR, p.x + p.y);
  return 0;
}
