#!/usr/bin/env bash
# The README's two commands as a user who is not root, on a machine with no
# Debian package tools: a fresh clone of this commit, run by an unprivileged
# user with every dpkg* and apt* command off the PATH, as on Fedora, Arch,
# macOS or a shared machine. What the commands need is installed here
# already (test.sh has run); each must find it without asking a package
# manager, and what no package manager can give (the Linux console's
# kernel) is a skip. First, with cmake taken off the PATH too, demo.sh must
# name it and how to install it, and stop.
# Run as root: it makes the user.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/packages.sh
require git
user=consola-check
id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)

work=$(mktemp -d)
trap 'pkill -9 -u "$user" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
# A PATH of links to every command this machine has, but dpkg's and apt's
# (and, for the first run, cmake).
path_without() {
  local dir=$1 d f
  shift
  mkdir -p "$dir"
  for d in ${PATH//:/ }; do
    for f in "$d"/*; do
      [ -x "$f" ] && [ ! -d "$f" ] || continue
      leave_out "${f##*/}" "$@" || [ -e "$dir/${f##*/}" ] || ln -s "$f" "$dir/${f##*/}"
    done
  done
}
leave_out() {
  local name=$1 pattern
  shift
  for pattern in "$@"; do
    # shellcheck disable=SC2254 # the pattern is a glob
    case $name in $pattern) return 0 ;; esac
  done
  return 1
}
path_without "$work/bin" 'dpkg*' 'apt*'
path_without "$work/bin-nocmake" 'dpkg*' 'apt*' cmake
git clone --quiet "$PWD" "$work/src"
chown -R "$user" "$work/src"

as_user() {
  runuser -u "$user" -- env -i HOME="$home" TERM="${TERM:-xterm}" LANG=C.UTF-8 PATH="$1" \
    CONSOLE_WERROR="${CONSOLE_WERROR:-}" bash -c "cd '$work/src' && $2"
}

if as_user "$work/bin-nocmake" ./demo.sh > "$work/out" 2> "$work/err"; then
  echo "no-dpkg: demo.sh ran without cmake" >&2
  exit 1
fi
for line in 'CMake 3.25 or later' 'sudo apt-get install' 'sudo dnf install' 'sudo pacman -S' 'brew install'; do
  grep -q "$line" "$work/err" || { echo "no-dpkg: demo.sh without cmake did not say '$line':" >&2; cat "$work/err" >&2; exit 1; }
done
echo "no-dpkg: without cmake, demo.sh names it and stops:"
sed 's/^/  /' "$work/err"

as_user "$work/bin" ./demo.sh > "$work/out" 2> "$work/err" || { cat "$work/err" >&2; exit 1; }
tools/loadbar-bytes.sh | cmp - "$work/out"
echo "no-dpkg: ./demo.sh as $user ran loadbar"

as_user "$work/bin" ./test.sh > "$work/test.log" 2>&1 || { tail -60 "$work/test.log" >&2; exit 1; }
grep -E 'tests passed|tests failed' "$work/test.log"
grep -E '\(Skipped\)' "$work/test.log" || true
echo "no-dpkg: ./test.sh as $user passed"
