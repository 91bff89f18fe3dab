#!/usr/bin/env bash
# Builds the programs and runs one of them on this terminal:
#   ./demo.sh             the loading screen (loadbar)
#   ./demo.sh caretshow   the cursor demonstration
set -euo pipefail
cd "$(dirname "$0")"
program=${1:-loadbar}
case "$program" in
  caretshow|loadbar) ;;
  *) echo "usage: $0 [caretshow|loadbar]" >&2; exit 2 ;;
esac
# What building needs, on a bare machine too: installed with apt-get when
# this is root, otherwise the lines that install it are printed.
. tools/packages.sh
need_packages cmake g++ make
cmake --preset demo >/dev/null
cmake --build --preset demo --target "$program" >/dev/null
exec "build-demo/bin/$program"
