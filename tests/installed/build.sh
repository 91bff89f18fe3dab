#!/bin/sh
# Installs the library from the build folder BUILD into OUT/prefix, then
# builds the program of one's own against it in C and in C++, each two
# ways: through the CMake package (a project of that language alone) and
# through pkg-config with a plain compiler line. The programs go to
# OUT/cmake-C, OUT/cmake-CXX, OUT/pkg-config-C and OUT/pkg-config-CXX,
# and the examples (examples/) to OUT/examples.
# Exits 77 (a skip) where no C compiler or no pkg-config is here.
set -eu
build=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
cc=$(command -v cc || command -v gcc || command -v clang || true)
cxx=$(command -v c++ || command -v g++ || command -v clang++ || true)
[ -n "$cc" ] || { echo "no C compiler (cc, gcc or clang)"; exit 77; }
command -v pkg-config >/dev/null || { echo "no pkg-config"; exit 77; }
rm -rf "$out"
cmake --install "$build" --prefix "$out/prefix" --component development >/dev/null
for lang in C CXX; do
  cmake -S "$here" -B "$out/build-$lang" -DOWN_LANGUAGE=$lang -DCMAKE_PREFIX_PATH="$out/prefix" \
    -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$out/cmake-$lang" >/dev/null
  cmake --build "$out/build-$lang" >/dev/null
done
pc=$(find "$out/prefix" -name consola.pc)
PKG_CONFIG_PATH=$(dirname "$pc")
export PKG_CONFIG_PATH
mkdir -p "$out/pkg-config-C" "$out/pkg-config-CXX"
# shellcheck disable=SC2046 # the flags are words
"$cc" -std=c99 -Wall -Wextra -Wpedantic -Werror "$here/own_program.c" $(pkg-config --cflags --libs consola) \
  -o "$out/pkg-config-C/own_program"
# shellcheck disable=SC2046
"$cxx" -std=c++17 -Wall -Wextra -Wpedantic -Werror "$here/own_program.cpp" $(pkg-config --cflags --libs consola) \
  -o "$out/pkg-config-CXX/own_program"
# The examples, the same way.
cmake -S "$here/../../examples" -B "$out/examples" -DCMAKE_PREFIX_PATH="$out/prefix" \
  -DCMAKE_C_FLAGS="-Wall -Wextra -Wpedantic -Werror" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror" >/dev/null
cmake --build "$out/examples" >/dev/null
echo "built against $out/prefix: cmake-C cmake-CXX pkg-config-C pkg-config-CXX, and the examples"
