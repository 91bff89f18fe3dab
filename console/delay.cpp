#include <consola/console.h>

#include "crt.h"
#include "pending.h"
#include "ticks.h"

void delay(int n) {
  before_request();  // on the screen while it waits
  // Widened so a large n cannot overflow a 32-bit clock_t.
  const long long target = static_cast<long long>(crt::clock()) + n;
  while (!consola::reached(crt::clock(), target)) {
  }
}
