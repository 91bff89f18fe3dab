#!/usr/bin/env bash
# The README's two commands on a bare Debian 13: a minimal root made with
# debootstrap, a fresh clone of this commit, ./demo.sh and then ./test.sh
# run there as root, which install what they need with apt-get, the
# sanitizer suite with that release's compiler and C library, and
# tools/lint.sh with that release's clang-tidy and cppcheck. Then the
# .deb files built here (tools/package-build.sh) are installed there with
# apt-get: loadbar runs from /usr/bin and man shows its page, and a C
# program builds against libconsola-dev with gcc and pkg-config.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/packages.sh
. tools/debian-root.sh
require debootstrap git
[ -f build-package/CPackConfig.cmake ] || tools/package-build.sh >/dev/null
make_root trixie
echo "Debian $(cat "$root/etc/debian_version") root in $root"

in_root 'cd /src && ./demo.sh' > "$root/out" 2> "$root/err" || { tail -20 "$root/err" >&2; exit 1; }
tools/loadbar-bytes.sh > "$root/want"
cmp "$root/out" "$root/want"
echo "Debian 13: ./demo.sh installed what it needs and ran loadbar"

in_root "cd /src && CONSOLE_WERROR=${CONSOLE_WERROR:-ON} ./test.sh" > "$root/test.log" 2>&1 || {
  tail -60 "$root/test.log" >&2
  exit 1
}
grep -E 'tests passed|tests failed' "$root/test.log"
grep -E '\(Skipped\)' "$root/test.log" || true
echo "Debian 13: ./test.sh passed"

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, as
# .ci/run has it here: that release's C library leaks what this one's
# does under other names (tools/lsan.supp).
in_root "cd /src && . tools/packages.sh && cmake --preset sanitize -DCONSOLE_WERROR=${CONSOLE_WERROR:-ON} &&
  cmake --build --preset sanitize && ctest --preset sanitize" > "$root/sanitize.log" 2>&1 || {
  tail -60 "$root/sanitize.log" >&2
  exit 1
}
grep -E 'tests passed|tests failed' "$root/sanitize.log"
echo "Debian 13: the sanitizer suite passed"

# Static analysis with Debian 13's clang-tidy and cppcheck, which find more
# than older ones.
in_root "apt-get install -y --no-install-recommends clang clang-tidy cppcheck libclang-rt-dev" >/dev/null 2>&1 || {
  in_root "apt-get install -y --no-install-recommends clang clang-tidy cppcheck libclang-rt-dev" | tail -20 >&2
  exit 1
}
in_root "cd /src && ./tools/lint.sh" > "$root/lint.log" 2>&1 || {
  tail -60 "$root/lint.log" >&2
  exit 1
}
echo "Debian 13: tools/lint.sh passed, with $(in_root 'clang-tidy --version' | grep -o 'version [0-9.]*' | head -1)"

(cd build-package && cpack -G DEB -B "$root/deb" >/dev/null)
deb=$(cd "$root/deb" && ls consola_*.deb)
in_root "apt-get install -y --no-install-recommends /deb/$deb man-db" >/dev/null 2>&1 || {
  in_root "apt-get install -y --no-install-recommends /deb/$deb man-db" | tail -20 >&2
  exit 1
}
in_root 'LC_ALL=C.UTF-8 loadbar' > "$root/out"
cmp "$root/out" "$root/want"
in_root 'MANWIDTH=80 man loadbar' > "$root/man" 2>&1
grep -q 'loadbar - draw' "$root/man" || { head -20 "$root/man" >&2; exit 1; }
echo "Debian 13: $deb installed with apt-get; loadbar ran from $(in_root 'command -v loadbar') and man loadbar showed its page"

# The library's package: a C program built with gcc and pkg-config against
# it, and the functions' manual page.
dev=$(cd "$root/deb" && ls libconsola-dev_*.deb)
in_root "apt-get install -y --no-install-recommends /deb/$dev gcc pkgconf" >/dev/null 2>&1 || {
  in_root "apt-get install -y --no-install-recommends /deb/$dev gcc pkgconf" | tail -20 >&2
  exit 1
}
in_root 'cd /src && gcc -std=c99 -Wall -Werror tests/installed/own_program.c $(pkg-config --cflags --libs consola) -o /tmp/own && /tmp/own' > "$root/own"
printf 'ABCPFWbgSTZU\nD' | cmp - "$root/own"
in_root 'MANWIDTH=80 man 3consola gotoxy' > "$root/man3" 2>&1
grep -q 'gotoxy' "$root/man3" || { head -20 "$root/man3" >&2; exit 1; }
# The Spanish page, as man shows it under a Spanish locale.
in_root "apt-get install -y --no-install-recommends locales" >/dev/null 2>&1
in_root 'localedef -i es_ES -f UTF-8 es_ES.UTF-8 && LANG=es_ES.UTF-8 MANWIDTH=80 man 3consola gotoxy' > "$root/man3es" 2>&1
grep -q 'Funciones de la biblioteca consola' "$root/man3es" || { head -20 "$root/man3es" >&2; exit 1; }
echo "Debian 13: $dev installed with apt-get; a C program built against it with gcc and pkg-config, and man 3consola gotoxy showed its page, in English and under LANG=es_ES.UTF-8 in Spanish"
