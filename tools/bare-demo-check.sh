#!/usr/bin/env bash
# The README's demo command on a bare Debian 12: a minimal root made with
# debootstrap (no compiler, no cmake), a fresh clone of this commit, and
# ./demo.sh run there as root, which must install what it needs and draw
# the loading screen. Standard output is a file there, which must hold
# loadbar's bytes exactly.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/packages.sh
. tools/debian-root.sh
require debootstrap git
make_root bookworm

for tool in cmake g++ make; do
  if in_root "command -v $tool" >/dev/null; then
    echo "the bare root already has $tool" >&2
    exit 1
  fi
done
in_root 'cd /src && ./demo.sh' > "$root/out" 2> "$root/err" || {
  tail -20 "$root/err" >&2
  exit 1
}
tools/loadbar-bytes.sh > "$root/want"
cmp "$root/out" "$root/want"
echo "bare Debian 12: ./demo.sh installed cmake, g++ and make and ran loadbar"
