#!/usr/bin/env bash
# Static analysis of every source of the project: clang-tidy under
# .clang-tidy and cppcheck with the flags below, each source against the
# build it is compiled in: this machine's (build/), the Windows one
# (build-windows-x86/, through MinGW-w64's headers), and the fuzzer's
# (build-fuzz/, with clang). Fails on any finding. Configures those builds
# to write their compile databases; CONSOLE_JOBS at a time.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/packages.sh
require cmake cxx make
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT

# tidy NAME BUILD SOURCES... [-- EXTRA-ARGS...]: clang-tidy over SOURCES
# with BUILD's compile database; its findings, if any, and a failure.
tidy() {
  local name=$1 build=$2 sources=() extra=()
  shift 2
  while [ $# -gt 0 ] && [ "$1" != -- ]; do sources+=("$1"); shift; done
  [ $# -gt 0 ] && shift && extra=("$@")
  echo "== clang-tidy: $name (${#sources[@]} sources)"
  # With no sources run-clang-tidy would take every file of the database.
  [ ${#sources[@]} -gt 0 ] || { echo "lint: no $name sources found" >&2; exit 1; }
  run-clang-tidy -quiet -p "$build" -j "$CONSOLE_JOBS" ${extra[@]+"${extra[@]}"} "${sources[@]}" \
    >"$log/$name.log" 2>&1 || {
    grep -E 'warning:|error:' "$log/$name.log" || tail -20 "$log/$name.log"
    exit 1
  }
}

# sources PATTERN...: the project's files matching the patterns, from git
# where this is a clone and from the tree where it is a copy without git
# (as in a bare root); never the builds' generated files.
sources() {
  if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files "$@"
  else
    local pattern
    for pattern in "$@"; do
      find . \( -path './.*' -o -path './build*' \) -prune -o -type f -path "./$pattern" -print
    done | sed 's|^\./||' | sort -u
  fi
}

cmake --preset default -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
mapfile -t posix < <(sources '*.cpp' | grep -v -e '^bench/' -e '^console/windows/' -e '^tests/windows/' -e '^tests/fuzz/')
tidy posix build "${posix[@]}"

if have mingw; then
  cmake --preset windows-x86 -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
  # clang reads the MinGW-w64 sources with g++'s own headers, for its target.
  extra=(-extra-arg=--target=i686-w64-mingw32)
  while read -r dir; do extra+=("-extra-arg=-isystem$dir"); done < <(
    echo | i686-w64-mingw32-g++ -E -x c++ - -v 2>&1 |
      sed -n '/#include <...> search starts here:/,/End of search list./p' | sed -n 's/^ //p')
  mapfile -t windows < <(sources 'console/*.cpp' 'console/windows/*.cpp' 'tests/windows/*.cpp' | grep -v '^console/posix/')
  tidy windows build-windows-x86 "${windows[@]}" -- "${extra[@]}"
else
  echo "== clang-tidy: no MinGW-w64 here, the Windows sources are left out" >&2
fi

if command -v clang++ >/dev/null; then
  cmake --preset fuzz -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
  mapfile -t fuzz < <(sources 'tests/fuzz/*.cpp')
  tidy fuzz build-fuzz "${fuzz[@]}"
else
  echo "== clang-tidy: no clang++ here, the fuzzer is left out" >&2
fi

echo "== cppcheck"
check() {
  cppcheck --quiet --error-exitcode=1 --std=c++20 --language=c++ -j "$CONSOLE_JOBS" \
    --enable=warning,performance,portability --inline-suppr --library=googletest \
    --suppress=missingIncludeSystem --suppress=normalCheckLevelMaxBranches -I console/include -I console "$@"
}
check --library=posix -I console/posix -I tests/fake -I tests/screen \
  console/*.cpp console/posix caretshow loadbar tests/unit tests/fake tests/screen tests/linux_console tests/fuzz \
  tests/installed
check --library=windows -D_WIN32 -I console/windows console/windows tests/windows
echo "lint: clean"
