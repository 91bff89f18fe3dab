#!/usr/bin/env bash
usage() {
  cat <<'USAGE'
usage: bench/run.sh [--help] [--save] [RUNS] [WINDOWS_BEFORE]
Builds the programs (the Windows build too, when MinGW-w64 and Wine are
here, and the hardened build the .deb carries, when dpkg-buildflags is)
and measures them side by side.
  RUNS             runs of each measurement, 5 unless given
  WINDOWS_BEFORE   a folder of another Windows build's .exe files (an
                   earlier commit's), run under Wine beside this one
The table goes to standard output and to latest.md, the plot to gaps.svg,
both in build/bench/ (or the folder BENCH_OUT names); with --save, in
bench/results/, the results kept in the repository, instead.
USAGE
}
case "${1-}" in
  -h|--help) [ $# -eq 1 ] || { echo "bench/run.sh: unexpected argument '$2'" >&2; usage >&2; exit 2; }
             usage; exit 0 ;;
esac
out=${BENCH_OUT:-build/bench}
if [ "${1:-}" = --save ]; then
  out=bench/results
  shift
fi
runs=${1:-5}
case $runs in
  ""|*[!0-9]*|0*) echo "bench/run.sh: RUNS must be a whole number from 1 up, not '$runs'" >&2; usage >&2; exit 2 ;;
esac
before=()
if [ -n "${2:-}" ]; then
  [ -d "$2" ] || { echo "bench/run.sh: WINDOWS_BEFORE '$2' is not a folder" >&2; exit 2; }
  before=(--windows-before "$(cd "$2" && pwd)")
fi
[ $# -le 2 ] || { echo "bench/run.sh: unexpected argument '$3'" >&2; usage >&2; exit 2; }
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/packages.sh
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
cmake --build --preset default --target bench_pace bench_ordering bench_puts bench_keys bench_loop bench_frames >/dev/null
mkdir -p "$out"
{
  echo "Measured $(date -u +%Y-%m-%d) on $(nproc) cores of $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(uname -sr)."
  echo
  build/bin/bench_pace --runs "$runs" --plot "$out/gaps.svg" ${packaged[@]+"${packaged[@]}"} ${before[@]+"${before[@]}"}
  echo
  echo "What a helper's send of the C library's pending standard output adds to a call:"
  echo
  build/bin/bench_ordering
  echo
  echo "One consola_puts to a pipe, beside the C library's puts and fflush:"
  echo
  build/bin/bench_puts 200000 2>&1 >/dev/null | cat
  echo
  echo "The key calls on a pseudo-terminal:"
  echo
  build/bin/bench_keys 200
  echo
  echo "A game's loop at 60 Hz, typed at at random moments:"
  echo
  build/bin/bench_loop 300
  echo
  echo "A game's whole screen every frame, in each style:"
  echo
  build/bin/bench_frames 200 "$runs"
} | tee "$out/latest.md"
echo "bench: results in $out/" >&2
