#!/usr/bin/env bash
# Builds the programs and every test, and runs them all. Installs what the
# tests need with apt-get when it is missing and this is root; otherwise
# says the one line that installs it.
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake g++ make pkg-config libgtest-dev libvterm-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" = 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
  else
    echo "Missing packages; install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

werror=()
[ -n "${CONSOLE_WERROR:-}" ] && werror=(-DCONSOLE_WERROR="$CONSOLE_WERROR")
cmake --preset default -DBUILD_TESTING=ON "${werror[@]}"
cmake --build --preset default
ctest --preset default
