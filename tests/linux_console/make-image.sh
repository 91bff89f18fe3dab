#!/usr/bin/env bash
# Makes what the Linux console tests boot: Debian's kernel, taken out of its
# package (nothing is installed on this machine), and an initramfs with
# busybox, the built programs, the libraries they load and the guest's init.
#   make-image.sh OUT_DIR PROGRAM_DIR PLAN_TEXT [PROGRAM...]
# (PLAN_TEXT: the plan_text program, which gives caretshow's pause captions;
# each PROGRAM, a program of one's own, goes in beside caretshow and loadbar.)
# Always exits 0: when something needed is missing it writes OUT_DIR/skip
# with the reason, and the tests skip with it.
set -uo pipefail
out=$1
programs=$2
plan_text=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
rm -f "$out/skip"
skip() { echo "$*" > "$out/skip"; echo "skip: $*"; exit 0; }

command -v qemu-system-x86_64 >/dev/null || skip "qemu-system-x86_64 is not installed (Debian's qemu-system-x86)"
# A static busybox has no program interpreter; Debian's busybox-static is one.
static_elf() { [ -x "$1" ] && [ "$(head -c 4 "$1")" = $'\x7fELF' ] && ! LC_ALL=C grep -q '/ld-linux' "$1"; }
static_elf /bin/busybox || skip "no static busybox (Debian's busybox-static)"

if [ ! -f "$out/vmlinuz" ]; then
  package=$(apt-cache depends linux-image-amd64 2>/dev/null | awk '/Depends:/ {print $2; exit}')
  [ -n "$package" ] || skip "apt knows no linux-image-amd64 (run apt-get update)"
  work=$(mktemp -d)
  (cd "$work" && apt-get download "$package" >/dev/null 2>&1) ||
    { [ "$(id -u)" = 0 ] && apt-get update >/dev/null 2>&1 && (cd "$work" && apt-get download "$package" >/dev/null 2>&1); } ||
    { rm -rf "$work"; skip "apt-get download $package failed"; }
  dpkg-deb -x "$work"/*.deb "$work/root"
  cp "$work"/root/boot/vmlinuz-* "$out/vmlinuz"
  rm -rf "$work"
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root"/{bin,etc,proc,dev,sys,usr/lib/locale}
"$plan_text" pauses > "$root/etc/pauses"
cp /bin/busybox "$root/bin/busybox"
for applet in $(/bin/busybox --list); do [ "$applet" = busybox ] || ln -s busybox "$root/bin/$applet"; done
cp "$programs/caretshow" "$programs/loadbar" "$@" "$root/bin/"
for lib in $(ldd "$programs/caretshow" "$programs/loadbar" "$@" | awk '/=> \// {print $3} /^\t\// {print $1}' | sort -u); do
  mkdir -p "$root$(dirname "$lib")"
  cp -L "$lib" "$root$lib"
done
cp -r /usr/lib/locale/C.utf8 "$root/usr/lib/locale/"
cp "$here/init.sh" "$root/init"
chmod +x "$root/init"
(cd "$root" && find . | /bin/busybox cpio -o -H newc 2>/dev/null | gzip -1) > "$out/initrd.gz"
echo "image: $out/vmlinuz, $out/initrd.gz ($(du -k "$out/initrd.gz" | cut -f1) KB)"
