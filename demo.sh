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
cmake --preset default -DBUILD_TESTING=OFF >/dev/null
cmake --build --preset default --target "$program" >/dev/null
exec "build/bin/$program"
