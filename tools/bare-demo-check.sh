#!/usr/bin/env bash
# The README's demo command on a bare Debian 12: a minimal root made with
# debootstrap (no compiler, no cmake), this checkout copied in, and
# ./demo.sh run there as root, which must install what it needs and draw
# the loading screen. Standard output is a file there, which must hold
# loadbar's bytes exactly.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/packages.sh
need_packages debootstrap

# The Debian mirror this machine's apt already uses.
mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
[ -n "$mirror" ] || mirror=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list)

root=$(mktemp -d)
trap 'umount "$root/proc" 2>/dev/null || true; rm -rf "$root"' EXIT
debootstrap --variant=minbase bookworm "$root" "$mirror" >/dev/null
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mkdir "$root/src"
git ls-files -z | xargs -0 cp --parents -t "$root/src"

for tool in cmake g++ make; do
  if chroot "$root" sh -c "command -v $tool" >/dev/null; then
    echo "the bare root already has $tool" >&2
    exit 1
  fi
done
chroot "$root" /bin/bash -c 'cd /src && ./demo.sh' > "$root/out" 2> "$root/err" || {
  tail -20 "$root/err" >&2
  exit 1
}
{
  printf 'PROGRAMA CARGANDO\332\277\263\300\331\263'
  for _ in $(seq 156); do printf '\304'; done
  for _ in $(seq 78); do printf '\333'; done
} > "$root/want"
cmp "$root/out" "$root/want"
echo "bare Debian 12: ./demo.sh installed cmake, g++ and make and ran loadbar"
