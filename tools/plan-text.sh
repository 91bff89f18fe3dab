#!/bin/sh
# The programs' plans (tests/plans/plans.h) for scripts: plan_text, built
# once into build-plan/ with this machine's C++ compiler, run with these
# arguments (see tests/plans/plan_text.cpp).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
out=$top/build-plan/plan_text
if [ ! -x "$out" ] || [ "$top/tests/plans/plans.h" -nt "$out" ] || [ "$top/tests/plans/plan_text.cpp" -nt "$out" ]; then
  mkdir -p "$top/build-plan"
  cxx=$(command -v c++ || command -v g++ || command -v clang++)
  "$cxx" -std=c++20 -O1 -o "$out.$$" "$top/tests/plans/plan_text.cpp"
  mv "$out.$$" "$out"
fi
exec "$out" "$@"
