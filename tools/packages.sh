# Sourced by demo.sh and test.sh. need_packages NAME... installs the Debian
# packages named that are missing, with apt-get, when this is root;
# otherwise it prints the lines that install them and exits 1. A NAME:i386
# adds the i386 architecture first.
need_packages() {
  local installed missing=() needs_i386=false p
  for p in "$@"; do
    installed=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$installed" = "install ok installed" ] || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    needs_i386=true
  fi
  if [ "$(id -u)" = 0 ]; then
    # The installer's progress goes to standard error: standard output is
    # the program's.
    if $needs_i386; then dpkg --add-architecture i386; fi
    apt-get update >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}" >&2
  else
    echo "Missing packages; install them with:" >&2
    if $needs_i386; then echo "  sudo dpkg --add-architecture i386 && sudo apt-get update" >&2; fi
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}
