#!/usr/bin/env bash
# Builds the programs (the Windows build too, when MinGW-w64 and Wine are
# here, and the hardened build the .deb carries, when dpkg-buildflags is)
# and measures them side by side:
#   bench/run.sh [--save] [RUNS] [WINDOWS_BEFORE]
#     RUNS defaults to 5. The table goes to standard output and to
#     latest.md, the plot to gaps.svg, both in build/bench/ (or the folder
#     BENCH_OUT names); with --save, in bench/results/, the results kept
#     in the repository, instead.
#     WINDOWS_BEFORE, a folder of another Windows build's .exe files (an
#     earlier commit's), runs under Wine beside this one.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/packages.sh
out=${BENCH_OUT:-build/bench}
if [ "${1:-}" = --save ]; then
  out=bench/results
  shift
fi
runs=${1:-5}
before=()
[ -n "${2:-}" ] && before=(--windows-before "$2")
windows_dir=""
if command -v i686-w64-mingw32-g++ >/dev/null && command -v wine >/dev/null; then
  cmake --workflow --preset windows-x86 >/dev/null
  windows_dir="$PWD/build-windows-x86/bin"
  # The Wine prefix the screen tests use, made once.
  WINEPREFIX="$PWD/build/wineprefix" WINEDEBUG=-all wine wineboot -i >/dev/null 2>&1 || true
fi
# The programs as the .deb carries them, hardened, side by side with ours.
packaged=()
if command -v dpkg-buildflags >/dev/null; then
  tools/package-build.sh >/dev/null
  packaged=(--packaged "$PWD/build-package/bin")
fi
cmake --preset default -DBUILD_TESTING=ON -DWINDOWS_BUILD_DIR="$windows_dir" >/dev/null
cmake --build --preset default --target bench_pace >/dev/null
mkdir -p "$out"
{
  echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores of $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(uname -sr)."
  echo
  build/bin/bench_pace --runs "$runs" --plot "$out/gaps.svg" ${packaged[@]+"${packaged[@]}"} ${before[@]+"${before[@]}"}
} | tee "$out/latest.md"
echo "bench: results in $out/" >&2
