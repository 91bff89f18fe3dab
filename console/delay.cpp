#include "console.h"
#include "ticks.h"

void delay(int n) {
  // Widened so a large n cannot overflow a 32-bit clock_t.
  const long long target = static_cast<long long>(crt::clock()) + n;
  while (!reached(crt::clock(), target)) {
  }
}
