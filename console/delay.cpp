#include <consola/console.h>

#include "backend.h"
#include "key_calls.h"
#include "ticks.h"

using namespace consola;

void delay(int n) {
  send_all();  // on the screen while it waits
  // Widened so a large n cannot overflow a 32-bit clock_t.
  const long long target = static_cast<long long>(crt::clock()) + n;
  keys_in_wait(true);
  while (!reached(crt::clock(), target)) {
  }
  keys_in_wait(false);
}

long consola_milisegundos(void) { return crt::milliseconds(); }

void consola_esperar(int n) {
  send_all();  // on the screen while it waits
  keys_in_wait(true);
  crt::sleep(n);
  keys_in_wait(false);
}
