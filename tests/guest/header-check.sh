#!/bin/sh
# What the public header promises when a program is compiled:
#   header-check.sh INCLUDE-DIR CC CXX [MINGW-CC]
# it compiles, with every warning an error, in each C standard from C89 and
# each C++ one from C++98, also for Windows with MinGW-w64 where it is
# given; and consola_printf's format is checked as printf's is, so a
# mismatched argument is an error under -Werror=format.
set -eu
include=$1 cc=$2 cxx=$3 mingw=${4:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Every declaration of the header, used once.
cat > "$dir/uses.c" <<'C'
#include <consola/console.h>
int main(void) {
  gotoxy(1, 2);
  cursor_cambiar(50);
  cursor_ocultar(50);
  ForgC = 14;
  BackC = 1;
  textcolor(ForgC);
  textbackground(BackC);
  SetColorAndBackground(15, 0);
  delay(1);
  SetConsoleTitleA("t");
  if (SetConsoleOutputCP(65001) == 0 || GetConsoleOutputCP() != 65001) return 1;
  consola_restablecer();
  consola_puts("a");
  consola_printf("%d %s", 1, "b");
  return consola_putchar('c') == 'c' ? 0 : 1;
}
C
cp "$dir/uses.c" "$dir/uses.cpp"
printf '#include <consola/console.h>\nint main(void) { return consola_printf("%%d", "no es un entero"); }\n' > "$dir/format.c"

strict="-Wall -Wextra -Wpedantic -Werror -fsyntax-only -I$include"
for std in c89 c99 c11 c17; do
  "$cc" -std=$std $strict -Wstrict-prototypes -Wmissing-prototypes "$dir/uses.c" || { echo "header-check: $std fails" >&2; exit 1; }
done
for std in c++98 c++11 c++17 c++20; do
  "$cxx" -std=$std $strict "$dir/uses.cpp" || { echo "header-check: $std fails" >&2; exit 1; }
done
if [ -n "$mingw" ]; then
  # And with <windows.h> before the header and after it, in C and in C++:
  # the console's own declarations agree with the header's.
  { echo '#include <windows.h>'; cat "$dir/uses.c"; } > "$dir/before.c"
  { cat "$dir/uses.c"; echo '#include <windows.h>'; } > "$dir/after.c"
  mingw_cxx=$(echo "$mingw" | sed 's/gcc\([^/]*\)$/g++\1/')
  for source in uses before after; do
    "$mingw" -std=c99 $strict "$dir/$source.c" || { echo "header-check: MinGW-w64 fails ($source)" >&2; exit 1; }
    "$mingw_cxx" -std=c++17 $strict -x c++ "$dir/$source.c" ||
      { echo "header-check: MinGW-w64 C++ fails ($source)" >&2; exit 1; }
  done
fi
if "$cc" -std=c99 -Werror=format -fsyntax-only -I"$include" "$dir/format.c" 2>"$dir/format.err"; then
  echo "header-check: consola_printf(\"%d\", a string) compiled without a format error" >&2
  exit 1
fi
grep -q 'format' "$dir/format.err" || { cat "$dir/format.err" >&2; exit 1; }
echo "header-check: C89 to C17, C++98 to C++20${mingw:+ and MinGW-w64}, and consola_printf's format checked"
