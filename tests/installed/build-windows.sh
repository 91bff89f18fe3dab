#!/bin/sh
# Unpacks each development zip (32-bit from build-windows-x86/, 64-bit from
# build-windows-x64/, under TOP) into OUT/<win32|win64>/prefix and builds
# the program of one's own against it with MinGW-w64, in C and in C++, each
# two ways: through the CMake package and through pkg-config with a plain
# compiler line. The programs go to OUT/<win32|win64>/<cmake|pkg-config>-<C|CXX>.exe;
# beside them, guest-C.exe (tests/guest/guest.c), nombres-C.exe and
# nombres-CXX.exe (a learner's names) and ventanas-C.exe (<windows.h> first).
# Exits 77 (a skip) where a zip or its compiler is not here.
set -eu
top=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
built=""
for arch in win32:x86:i686 win64:x64:x86_64; do
  name=${arch%%:*}; rest=${arch#*:}; preset=${rest%%:*}; triplet=${rest#*:}-w64-mingw32
  zip=$top/build-windows-$preset/consola-dev-1.0.0-$name.zip
  [ -f "$zip" ] && command -v "$triplet-gcc" >/dev/null || continue
  mkdir -p "$out/$name/prefix"
  (cd "$out/$name/prefix" && cmake -E tar xf "$zip")
  for lang in C CXX; do
    cmake -S "$here" -B "$out/$name/build-$lang" -DOWN_LANGUAGE=$lang \
      -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-$(echo "$triplet" | cut -d- -f1).cmake" \
      -DCMAKE_PREFIX_PATH="$out/$name/prefix" -DCMAKE_FIND_ROOT_PATH="$out/$name/prefix" >/dev/null
    cmake --build "$out/$name/build-$lang" >/dev/null
    cp "$out/$name/build-$lang/own_program.exe" "$out/$name/cmake-$lang.exe"
  done
  flags=$(PKG_CONFIG_PATH=$out/$name/prefix/lib/pkgconfig pkg-config --cflags --libs consola)
  # shellcheck disable=SC2086 # the flags are words
  "$triplet-gcc" -std=c99 -Wall -Wextra -Wpedantic -Werror -static "$here/own_program.c" $flags -o "$out/$name/pkg-config-C.exe"
  # shellcheck disable=SC2086
  "$triplet-g++" -std=c++17 -Wall -Wextra -Wpedantic -Werror -static "$here/own_program.cpp" $flags \
    -o "$out/$name/pkg-config-CXX.exe"
  # shellcheck disable=SC2086
  "$triplet-gcc" -std=c99 -Wall -Wextra -Wpedantic -Werror -static "$here/../guest/guest.c" $flags \
    -o "$out/$name/guest-C.exe"
  # Beside the header: a learner's names (in C and in C++), and
  # <windows.h> included before it.
  for program in nombres ventanas; do
    # shellcheck disable=SC2086
    "$triplet-gcc" -std=c99 -Wall -Wextra -Wpedantic -Werror -static "$here/$program.c" $flags \
      -o "$out/$name/$program-C.exe"
  done
  # shellcheck disable=SC2086
  "$triplet-g++" -std=c++17 -Wall -Wextra -Wpedantic -Werror -static -x c++ "$here/nombres.c" -x none $flags \
    -o "$out/$name/nombres-CXX.exe"
  built="$built $name"
done
[ -n "$built" ] || { echo "no development zip and compiler for Windows here"; exit 77; }
echo "built against the development zips:$built"
