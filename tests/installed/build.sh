#!/bin/sh
# Installs the library from the build folder BUILD into OUT/prefix, then
# builds the program of one's own against it in C and in C++, each two
# ways: through the CMake package (a project of that language alone) and
# through pkg-config with a plain compiler line. The programs go to
# OUT/cmake-C, OUT/cmake-CXX, OUT/pkg-config-C and OUT/pkg-config-CXX, the guest
# checks (tests/guest/) to OUT/guest,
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
# The guest check in C and in C++, and the learner's box, in C89 as well.
mkdir -p "$out/guest"
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Wpedantic -Werror "$here/../guest/guest.c" $(pkg-config --cflags --libs consola) \
  -o "$out/guest/guest-C"
# shellcheck disable=SC2046
"$cxx" -x c++ -std=c++11 -Wall -Wextra -Wpedantic -Werror "$here/../guest/guest.c" -x none \
  $(pkg-config --cflags --libs consola) -o "$out/guest/guest-CXX"
# shellcheck disable=SC2046
"$cc" -std=c89 -Wall -Wextra -Wpedantic -Werror "$here/../guest/cajas.c" $(pkg-config --cflags --libs consola) \
  -o "$out/guest/cajas"
# The library built as CMake builds it by default and in Debug, neither
# optimised: a C program links it with the C compiler alone.
for type in "" Debug; do
  dir=$out/plain-${type:-none}
  cmake -S "$here/../.." -B "$dir/build" -DCMAKE_BUILD_TYPE="$type" >/dev/null
  cmake --build "$dir/build" -j "${CONSOLE_JOBS:-2}" >/dev/null
  cmake --install "$dir/build" --prefix "$dir/prefix" --component development >/dev/null
  lib=$(find "$dir/prefix" -name libconsola.a)
  "$cc" -std=c99 "$here/own_program.c" -I"$dir/prefix/include" "$lib" -o "$dir/own_program"
done
# The examples, the same way.
cmake -S "$here/../../examples" -B "$out/examples" -DCMAKE_PREFIX_PATH="$out/prefix" \
  -DCMAKE_C_FLAGS="-Wall -Wextra -Wpedantic -Werror" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror" >/dev/null
cmake --build "$out/examples" >/dev/null
echo "built against $out/prefix: cmake-C cmake-CXX pkg-config-C pkg-config-CXX, the guest checks, and the examples;"
echo "and own_program.c linked with $cc against the library built with no build type and in Debug"
