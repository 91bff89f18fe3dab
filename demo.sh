#!/usr/bin/env bash
# Builds the programs and runs one of them on this terminal.
usage() {
  cat <<'USAGE'
usage: ./demo.sh [loadbar|caretshow|--help]
Builds the programs in build-demo/ and runs one on this terminal:
  loadbar     the loading screen (the default)
  caretshow   the cursor demonstration: type a number and Enter at each pause

Needs CMake 3.25 or later, a C++20 compiler and make; as root with apt-get
they are installed when missing, otherwise they are named.
CONSOLE_JOBS=N builds N at a time (default: the processor count).
USAGE
}
case "${1-}" in
  -h|--help) program="" ;;
  ""|loadbar|caretshow) program=${1:-loadbar} ;;
  *) echo "demo.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
esac
[ $# -le 1 ] || { echo "demo.sh: unexpected argument '$2'" >&2; usage >&2; exit 2; }
[ -n "$program" ] || { usage; exit 0; }
set -euo pipefail
cd "$(dirname "$0")"

. tools/packages.sh
require cmake cxx make
cmake --preset demo >/dev/null
cmake --build --preset demo --target "$program" >/dev/null
exec "build-demo/bin/$program"
