#!/usr/bin/env bash
# Static analysis of every source of the project: clang-tidy under
# .clang-tidy and cppcheck with the flags below. Fails
# on any finding. Needs a configured build/ with compile_commands.json, which
# it makes if missing.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/packages.sh

cmake --preset default -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
sources=$(git ls-files '*.cpp' | grep -v '^bench/')

echo "== clang-tidy"
run-clang-tidy -quiet -p build -j "$(nproc)" $sources >/tmp/clang-tidy.log 2>&1 || {
  grep -E 'warning:|error:' /tmp/clang-tidy.log || tail -20 /tmp/clang-tidy.log
  exit 1
}

echo "== cppcheck"
cppcheck --quiet --error-exitcode=1 --std=c++20 --language=c++ \
  --enable=warning,performance,portability --inline-suppr --library=posix --library=googletest \
  --suppress=missingIncludeSystem --suppress=normalCheckLevelMaxBranches \
  -I console -I console/posix -I tests/fake -I tests/screen \
  console caretshow loadbar tests/unit tests/fake tests/screen tests/linux_console \
  -i console/windows
echo "lint: clean"
