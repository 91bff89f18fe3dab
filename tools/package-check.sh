#!/usr/bin/env bash
# Builds the programs and the library as the .deb files carry them, with
# Debian's hardening flags from dpkg-buildflags, installs them into a
# scratch prefix, builds the two .deb files (consola, libconsola-dev),
# checks them with lintian (no error, no warning) and checks that the
# programs' libc floor is no lower than the newest GLIBC_ version they
# need. Then it unpacks both into a scratch root and runs loadbar from
# there with standard output to a file, which must hold exactly its
# caption, frame and bar, and builds a C and a C++ program against the
# unpacked library with pkg-config and with CMake. Then the same for the
# Windows zips, under Wine, when the Windows build is there. Installs what
# it needs with apt-get as root, or names it.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/packages.sh
require cmake cxx cc make pkgconf lintian dpkg-buildflags man readelf
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

tools/package-build.sh
cmake --install build-package --prefix "$scratch/prefix" >/dev/null
for program in caretshow loadbar; do
  test -x "$scratch/prefix/bin/$program" || { echo "install: no bin/$program" >&2; exit 1; }
  test -f "$scratch/prefix/share/man/man1/$program.1.gz" || { echo "install: no manual page for $program" >&2; exit 1; }
  # The page renders without a complaint from groff.
  warnings=$(MANWIDTH=80 man --warnings -l "$scratch/prefix/share/man/man1/$program.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$program.1: $warnings" >&2; exit 1; }
done

(cd build-package && cpack -G DEB -B "$scratch/deb" >/dev/null)
deb=$(ls "$scratch"/deb/consola_*.deb)
dev=$(ls "$scratch"/deb/libconsola-dev_*.deb)
for package in "$deb" "$dev"; do
  dpkg-deb --info "$package" | grep -E 'Package|Version|Architecture|Depends'
  lintian --fail-on error,warning --tag-display-limit 0 "$package"
  dpkg-deb -x "$package" "$scratch/root"
done

# The package must not install where its programs cannot start.
needed=$(objdump -T "$scratch"/root/usr/bin/* | grep -o 'GLIBC_[0-9.]*' | sed 's/GLIBC_//' | sort -uV | tail -1)
floor=$(dpkg-deb -f "$deb" Depends | grep -o 'libc6 (>= [^)]*)' | sed 's/libc6 (>= \(.*\))/\1/')
[ -n "$floor" ] || { echo "package: Depends names no libc6 floor" >&2; exit 1; }
dpkg --compare-versions "$floor" ge "$needed" ||
  { echo "package: Depends libc6 (>= $floor), but the programs need GLIBC_$needed" >&2; exit 1; }
echo "package: libc6 (>= $floor) covers GLIBC_$needed"
for program in "$scratch"/root/usr/bin/*; do
  readelf -d "$program" | grep -q 'BIND_NOW' || { echo "package: $program is not bound now" >&2; exit 1; }
  readelf -lW "$program" | grep -q 'GNU_RELRO' || { echo "package: $program has no relro" >&2; exit 1; }
  # Fortified: the C library's checking variants in place of the plain
  # calls (the stack protector's __stack_chk_fail is not one of them).
  objdump -T "$program" | grep -o '__[a-z_]*_chk' | grep -qv '^__stack_chk$' ||
    { echo "package: $program is not fortified" >&2; exit 1; }
done
# Every function the manual page names has its page, as a link to it.
names=$(sed -n '/^\.SH NAME/,/\\-/p' packaging/consola.3consola | sed '1d; s/\\-.*//' | tr ',' ' ')
for name in $names; do
  case $name in ForgC|BackC) continue ;; esac
  for section in man3 es/man3; do
    page=$scratch/root/usr/share/man/$section/$name.3consola.gz
    [ -e "$page" ] || { echo "package: no manual page in $section for $name" >&2; exit 1; }
  done
done
echo "package: programs bound now, with relro, fortified; a manual page, in English and in Spanish, for each of: $(echo $names)"

tools/loadbar-bytes.sh > "$scratch/want"
LC_ALL=C.UTF-8 "$scratch/root/usr/bin/loadbar" > "$scratch/out"
cmp "$scratch/out" "$scratch/want"
# The caption caretshow must write, taken first so that set -e sees
# plan-text.sh fail: inside grep's argument a failure gives an empty
# pattern, which every output matches.
caption=$(tools/plan-text.sh caption right)
[ -n "$caption" ] || { echo "package: tools/plan-text.sh gave no caption" >&2; exit 1; }
LC_ALL=C "$scratch/root/usr/bin/caretshow" < /dev/null > "$scratch/out"
grep -qF "$caption" "$scratch/out"
echo "package: $(basename "$deb") passes lintian, unpacked with dpkg-deb -x into a scratch root, and both programs run from there"

# The static library as Debian ships one: no debug information, and only
# public names or the library's own.
archive=$(find "$scratch/root" -name libconsola.a)
if readelf -S "$archive" | grep -q '\.debug_'; then
  echo "package: $archive keeps its debug information" >&2
  exit 1
fi
tools/library-symbols.sh "$archive"
echo "package: libconsola.a, $(du -k "$archive" | cut -f1) KB, stripped of debug information"

# A program of one's own against the unpacked library, to a file: its
# texts in order, with no control sequence.
printf 'ABCPFWbgSTZU\nD' > "$scratch/want-own"
pc_dir=$(dirname "$(find "$scratch/root" -name consola.pc)")
own=tests/installed
cc -std=c99 -Wall -Werror $own/own_program.c $(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs consola) -o "$scratch/own-c"
c++ -std=c++17 -Wall -Werror $own/own_program.cpp $(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs consola) -o "$scratch/own-cxx"
for lang in C CXX; do
  cmake -S $own -B "$scratch/own-$lang" -DOWN_LANGUAGE=$lang -DCMAKE_PREFIX_PATH="$scratch/root/usr" >/dev/null
  cmake --build "$scratch/own-$lang" >/dev/null
done
for program in "$scratch/own-c" "$scratch/own-cxx" "$scratch/own-C/own_program" "$scratch/own-CXX/own_program"; do
  "$program" > "$scratch/out"
  cmp "$scratch/out" "$scratch/want-own"
done
echo "package: $(basename "$dev") passes lintian, and a C and a C++ program built against it, with pkg-config and with CMake, write their texts"
# Each program in the functions' manual pages, in both languages, builds
# against it as the page says.
mkdir "$scratch/man-examples"
for page in packaging/consola.3consola packaging/consola.es.3consola; do
  awk -v out="$scratch/man-examples/$(basename "$page")" '
    /^\.EX/ { n++; text = ""; inside = 1; next }
    /^\.EE/ { inside = 0; if (text ~ /#include/) { printf "%s", text > (out "-" n ".c"); close(out "-" n ".c") }; next }
    inside { text = text $0 "\n" }' "$page"
done
sed -i 's/\\-/-/g; s/\\e/\\/g' "$scratch"/man-examples/*.c
for example in "$scratch"/man-examples/*.c; do
  cc -std=c99 -Wall -Werror "$example" $(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags --libs consola) -o "${example%.c}"
done
echo "package: the manual pages' $(ls "$scratch"/man-examples/*.c | wc -l) programs build against it"
# The guides and the examples, in its documents folder: the examples build
# from there against it, as its read-me and the guides say.
learner=$scratch/root/usr/share/doc/libconsola-dev
for file in docs/library.md docs/biblioteca.md docs/terminals.md docs/windows.md examples/menu.c examples/serpiente.c; do
  [ -f "$learner/$file" ] || { echo "package: $(basename "$dev") has no $file in its documents folder" >&2; exit 1; }
done
cp -r "$learner/examples" "$scratch/examples"
cmake -S "$scratch/examples" -B "$scratch/examples-build" -DCMAKE_PREFIX_PATH="$scratch/root/usr" >/dev/null
cmake --build "$scratch/examples-build" >/dev/null
echo "package: $(basename "$dev") holds the guides and the examples, and the examples build from there against it"

[ -f build-windows-x86/CPackConfig.cmake ] && command -v wine >/dev/null || {
  echo "package: no Windows build or no Wine here; the zip is not checked"
  exit 0
}
(cd build-windows-x86 && cpack -G ZIP -B "$scratch/zip" >/dev/null)
zip=$(ls "$scratch"/zip/consola-[0-9]*-win32.zip)
echo "$(basename "$zip"), $(du -k "$zip" | cut -f1) KB:"
(cd "$scratch" && cmake -E tar tf "$zip" | sed 's/^/  /')
mkdir "$scratch/win"
(cd "$scratch/win" && cmake -E tar xf "$zip")
top="$scratch/win/$(basename "$zip" .zip)"
prefix=$PWD/build/wineprefix
[ -d "$prefix" ] || { prefix=$scratch/wineprefix; WINEPREFIX=$prefix WINEDEBUG=-all wine wineboot -i >/dev/null 2>&1; }
(cd "$top" && WINEPREFIX=$prefix WINEDEBUG=-all wine loadbar.exe > "$scratch/out.exe" </dev/null)
cmp "$scratch/out.exe" "$scratch/want"
(cd "$top" && WINEPREFIX=$prefix WINEDEBUG=-all wine caretshow.exe > "$scratch/out.exe" </dev/null)
grep -qF "$caption" "$scratch/out.exe"
echo "package: $(basename "$zip") unpacks and both programs run from it under Wine"

# The development zip: a prefix for MinGW-w64, with its read-me.
devzip=$(ls "$scratch"/zip/consola-dev-*-win32.zip)
listing=$(cd "$scratch" && cmake -E tar tf "$devzip")
for file in LEEME.txt LICENSE.txt include/consola/console.h lib/libconsola.a lib/cmake/consola/consolaConfig.cmake \
  lib/cmake/consola/consolaConfigVersion.cmake lib/pkgconfig/consola.pc docs/biblioteca.md docs/library.md \
  examples/menu.c examples/serpiente.c; do
  printf '%s\n' "$listing" | grep -qx "$file" || { echo "package: $(basename "$devzip") has no $file" >&2; exit 1; }
done
echo "package: $(basename "$devzip") holds the header, the library, the CMake package, the pkg-config module, its read-me, the guides and the examples"
# Its library links with any MinGW runtime: it needs msvcrt.dll's and
# KERNEL32.dll's exports only.
mkdir "$scratch/devzip"
(cd "$scratch/devzip" && cmake -E tar xf "$devzip")
tools/library-symbols.sh "$scratch/devzip/lib/libconsola.a" i686-w64-mingw32-nm
