#!/usr/bin/env bash
# Installs the programs into a scratch prefix, builds the .deb, unpacks it
# into a scratch root and runs loadbar from there with standard output to a
# file, which must hold exactly its caption, frame and bar.
set -euo pipefail
cd "$(dirname "$0")/.."
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --build --preset default --target caretshow loadbar
cmake --install build --prefix "$scratch/prefix" >/dev/null
for program in caretshow loadbar; do
  test -x "$scratch/prefix/bin/$program" || { echo "install: no bin/$program" >&2; exit 1; }
done

(cd build && cpack -G DEB -B "$scratch/deb" >/dev/null)
deb=$(ls "$scratch"/deb/consola_*.deb)
dpkg-deb --info "$deb" | grep -E 'Package|Version|Architecture|Depends'
dpkg-deb -x "$deb" "$scratch/root"

# The bytes are code page 437 in the C locale: caption, corners and sides,
# 78 pairs of edges, 78 bar cells.
LC_ALL=C "$scratch/root/usr/bin/loadbar" > "$scratch/out"
{
  printf 'PROGRAMA CARGANDO\332\277\263\300\331\263'
  for _ in $(seq 156); do printf '\304'; done
  for _ in $(seq 78); do printf '\333'; done
} > "$scratch/want"
cmp "$scratch/out" "$scratch/want"
LC_ALL=C "$scratch/root/usr/bin/caretshow" < /dev/null > "$scratch/out"
grep -q 'estoy mas a la derecha y sin cursor' "$scratch/out"
echo "package: $(basename "$deb") installs and runs"
