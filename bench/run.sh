#!/usr/bin/env bash
# Builds the programs (and the Windows build, when MinGW-w64 and Wine are
# here) and measures them side by side:
#   bench/run.sh [RUNS]      default 5; the table goes to standard output and
#                            bench/results/latest.md, the plot to bench/results/gaps.svg
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
windows_dir=""
if command -v i686-w64-mingw32-g++ >/dev/null && command -v wine >/dev/null; then
  cmake --workflow --preset windows-x86 >/dev/null
  windows_dir="$PWD/build-windows-x86/bin"
  # The Wine prefix the screen tests use, made once.
  WINEPREFIX="$PWD/build/wineprefix" WINEDEBUG=-all wine wineboot -i >/dev/null 2>&1 || true
fi
cmake --preset default -DBUILD_TESTING=ON -DWINDOWS_BUILD_DIR="$windows_dir" >/dev/null
cmake --build --preset default --target bench_pace >/dev/null
mkdir -p bench/results
{
  echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores of $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(uname -sr)."
  echo
  build/bin/bench_pace --runs "$runs" --plot bench/results/gaps.svg
} | tee bench/results/latest.md
