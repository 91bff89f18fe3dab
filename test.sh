#!/usr/bin/env bash
# Builds the programs for this machine and for 32-bit Windows, and runs every
# test: unit tables, the programs on a pseudo-terminal read by libvterm,
# inside GNU screen and tmux, on a Linux console booted in QEMU, and the
# Windows .exe files under Wine on the same pseudo-terminal.
#
# Installs what it needs with apt-get when it is missing and this is root;
# otherwise prints the lines that install it. CONSOLE_WINDOWS=OFF leaves out
# the Windows build and Wine.
set -euo pipefail
cd "$(dirname "$0")"

windows=${CONSOLE_WINDOWS:-ON}
packages=(cmake g++ make pkg-config locales libgtest-dev libvterm-dev screen tmux emacs-nox qemu-system-x86 busybox-static)
[ "$windows" = ON ] && packages+=(g++-mingw-w64-i686 wine wine32:i386 xvfb xauth)

. tools/packages.sh
need_packages "${packages[@]}"

werror=()
[ -n "${CONSOLE_WERROR:-}" ] && werror=(-DCONSOLE_WERROR="$CONSOLE_WERROR")

windows_dir=""
if [ "$windows" = ON ]; then
  cmake --preset windows-x86 "${werror[@]}"
  cmake --build --preset windows-x86
  windows_dir="$PWD/build-windows-x86/bin"
fi

cmake --preset default -DBUILD_TESTING=ON -DWINDOWS_BUILD_DIR="$windows_dir" "${werror[@]}"
cmake --build --preset default
ctest --preset default
