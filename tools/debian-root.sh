# Sourced by the bare-machine checks. make_root SUITE makes a minimal Debian
# root of that release with debootstrap (no compiler, no cmake) in $root,
# with /proc, /sys and /dev as a booted machine has them (pseudo-terminals
# included), and a fresh clone of this checkout's commit in $root/src; it is
# taken down when the script exits. in_root COMMAND runs a shell command
# there as root.

# The Debian mirror this machine's apt already uses.
debian_mirror() {
  local mirror
  mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  [ -n "$mirror" ] || mirror=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  echo "${mirror:-http://deb.debian.org/debian}"
}

take_root_down() {
  [ -n "${root:-}" ] && [ -d "$root" ] || return 0
  # What the tests left running there (Wine's server, Xvfb, tmux) holds
  # the mounts.
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -9 "${p#/proc/}" 2>/dev/null
  done
  sleep 1
  umount -R "$root/dev" "$root/sys" "$root/proc" 2>/dev/null
  if grep -q " $root/" /proc/mounts; then
    echo "debian-root: $root is still mounted; left in place" >&2
    return 0
  fi
  rm -rf --one-file-system "$root"
}

make_root() {
  root=$(mktemp -d)
  # mktemp makes the folder 700; as a root's / it would keep every user
  # but root out of the whole system (no-dpkg-check.sh's user, in a root
  # that runs CI itself).
  chmod 755 "$root"
  trap take_root_down EXIT
  debootstrap --variant=minbase "$1" "$root" "$(debian_mirror)" >/dev/null
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  mount -t proc proc "$root/proc"
  mount -t sysfs sys "$root/sys"
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
  git clone --quiet "$PWD" "$root/src"
}

in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root TERM="${TERM:-xterm}" /bin/bash -c "$1"
}
