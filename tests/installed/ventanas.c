/* A program of one's own that needs more of the console's own than the
 * header declares: it includes <windows.h> itself, here before the header
 * (tests/guest/guest.c includes it after). */
#include <windows.h>

#include <consola/console.h>

#include <stdio.h>

int main(void) {
  const UINT input_code_page = GetConsoleCP();
  SetConsoleTitleA("ventanas");
  printf("ventanas %s\n", GetConsoleOutputCP() == GetConsoleOutputCP() && input_code_page == GetConsoleCP() ? "bien" : "mal");
  return 0;
}
