#!/usr/bin/env bash
# Builds the programs for this machine and for 32-bit Windows, and runs every
# test: unit tables, the programs on a pseudo-terminal read by libvterm,
# inside GNU screen, tmux and Emacs, on a Linux console booted in QEMU, and
# the Windows .exe files under Wine on the same pseudo-terminal.
usage() {
  cat <<'USAGE'
usage: ./test.sh [--help]
Builds the programs and every test in build/ (and the Windows programs in
build-windows-x86/), then runs the tests.

Needs CMake 3.25 or later, a C++20 compiler, make, pkg-config, libvterm and
GoogleTest. GNU screen, tmux, Emacs, QEMU with a static busybox, the C
library's locale sources, strace, and for Windows MinGW-w64, Wine and Xvfb
are the test hosts and tools, with MinGW-w64 for 64-bit Windows and Wine's 64-bit part for
the 64-bit development zip: each one that is missing is named, and its
tests are skipped.
As root with apt-get, whatever is missing is installed first.

Environment:
  CONSOLE_WINDOWS=OFF  leave out the Windows build and Wine
  CONSOLE_JOBS=N       build and run N at a time (default: the processor count)
  CONSOLE_WERROR=ON    compiler warnings are errors
USAGE
}
case "${1-}" in
  -h|--help) [ $# -eq 1 ] || { echo "test.sh: unexpected argument '$2'" >&2; usage >&2; exit 2; }
             usage; exit 0 ;;
  "") [ $# -eq 0 ] || { echo "test.sh: unknown argument ''" >&2; usage >&2; exit 2; } ;;
  *) echo "test.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
esac
set -euo pipefail
cd "$(dirname "$0")"

windows=${CONSOLE_WINDOWS:-ON}
case $windows in
  ON|OFF) ;;
  *) echo "test.sh: CONSOLE_WINDOWS must be ON or OFF, not '$windows'" >&2; exit 2 ;;
esac

. tools/packages.sh
require cmake cxx make pkgconf vterm gtest
want locales screen tmux emacs qemu busybox strace
if [ "$windows" = ON ]; then
  want mingw wine xvfb mingw64 wine64
  case " $absent " in
    *" mingw "*|*" wine "*) windows=OFF; echo "The Windows build and its tests are left out." >&2 ;;
  esac
fi

werror=()
[ -n "${CONSOLE_WERROR:-}" ] && werror=(-DCONSOLE_WERROR="$CONSOLE_WERROR")

windows_dir=""
if [ "$windows" = ON ]; then
  cmake --preset windows-x86 ${werror[@]+"${werror[@]}"}
  cmake --build --preset windows-x86
  windows_dir="$PWD/build-windows-x86/bin"
  # The development zips, which programs of one's own are built against:
  # 32-bit, and 64-bit where its MinGW-w64 is here.
  presets=windows-x86
  case " $absent " in *" mingw64 "*) ;; *) presets="$presets windows-x64" ;; esac
  for preset in $presets; do
    [ "$preset" = windows-x86 ] || { cmake --preset "$preset" ${werror[@]+"${werror[@]}"}; cmake --build --preset "$preset"; }
    (cd "build-$preset" && cpack -G ZIP >/dev/null)
  done
fi

cmake --preset default -DBUILD_TESTING=ON -DWINDOWS_BUILD_DIR="$windows_dir" ${werror[@]+"${werror[@]}"}
cmake --build --preset default
# ctest's own lines, kept to say after it why each skipped test was skipped.
status=0
ctest --preset default | tee build/ctest-output.txt || status=$?
tools/skip-reasons.sh build/ctest-output.txt build/Testing/Temporary/LastTest.log
exit "$status"
