# Sourced by demo.sh, test.sh, the tools and CI. Each thing a step needs is
# looked for as the step uses it (a command, a library pkg-config finds, a
# package CMake finds), not as a package, so this works on any system and
# for any user. What is missing is installed with apt-get where apt-get is
# there and this is root; otherwise it is named, with the lines that install
# it with apt, dnf, pacman and Homebrew.
#
#   require NEED...   stops the script (exit 1) unless every NEED is found
#   want NEED...      names the NEEDs not found and leaves them in $absent
#
# Written for bash 3.2 too (macOS): no associative arrays, and no empty
# array expanded under set -u.

# Builds and test runs go CONSOLE_JOBS at a time, by default as many as
# there are processors; the presets name no number, so CMake and CTest take
# it from these.
CONSOLE_JOBS=${CONSOLE_JOBS:-$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)}
case $CONSOLE_JOBS in
  ""|*[!0-9]*|0*) echo "CONSOLE_JOBS must be a whole number from 1 up, not '$CONSOLE_JOBS'" >&2; exit 2 ;;
esac
export CMAKE_BUILD_PARALLEL_LEVEL=$CONSOLE_JOBS CTEST_PARALLEL_LEVEL=$CONSOLE_JOBS

# need_row NEED: what a user calls it, then its package for apt, dnf, pacman
# and Homebrew ("-" where that system has none).
need_row() {
  case $1 in
    cmake)    set -- "CMake 3.25 or later" cmake cmake cmake cmake ;;
    cxx)      set -- "a C++20 compiler (g++ or clang++)" g++ gcc-c++ gcc llvm ;;
    cc)       set -- "a C compiler (gcc or clang)" gcc gcc gcc llvm ;;
    make)     set -- "make" make make make make ;;
    pkgconf)  set -- "pkg-config" pkg-config pkgconf-pkg-config pkgconf pkgconf ;;
    vterm)    set -- "libvterm (found by pkg-config)" libvterm-dev libvterm-devel libvterm libvterm ;;
    gtest)    set -- "GoogleTest (found by CMake)" libgtest-dev gtest-devel gtest googletest ;;
    locales)  set -- "the C library's locale sources (for a Latin-1 terminal)" locales glibc-locale-source glibc - ;;
    screen)   set -- "GNU screen" screen screen screen screen ;;
    tmux)     set -- "tmux" tmux tmux tmux tmux ;;
    strace)   set -- "strace" strace strace strace - ;;
    emacs)    set -- "Emacs" emacs-nox emacs-nox emacs-nox emacs ;;
    qemu)     set -- "QEMU for x86-64 (qemu-system-x86_64)" qemu-system-x86 qemu-system-x86 qemu-system-x86 qemu ;;
    busybox)  set -- "a static busybox at /bin/busybox" busybox-static busybox busybox - ;;
    mingw)    set -- "MinGW-w64 for 32-bit Windows (i686-w64-mingw32-g++)" g++-mingw-w64-i686 mingw32-gcc-c++ mingw-w64-gcc mingw-w64 ;;
    mingw64)  set -- "MinGW-w64 for 64-bit Windows (x86_64-w64-mingw32-g++)" g++-mingw-w64-x86-64 mingw64-gcc-c++ mingw-w64-gcc mingw-w64 ;;
    wine64)   set -- "Wine's 64-bit part" wine64 wine wine - ;;
    wine)     set -- "Wine, with its 32-bit part" "wine wine32:i386" wine wine - ;;
    xvfb)     set -- "Xvfb and xauth (xvfb-run)" "xvfb xauth" "xorg-x11-server-Xvfb xorg-x11-xauth" "xorg-server-xvfb xorg-xauth" - ;;
    debootstrap) set -- "debootstrap" debootstrap debootstrap debootstrap - ;;
    lintian)  set -- "lintian" lintian - - - ;;
    dpkg-buildflags) set -- "dpkg-dev (dpkg-buildflags, dpkg-shlibdeps)" dpkg-dev - - - ;;
    man)      set -- "man-db (man)" man-db man-db man-db - ;;
    readelf)  set -- "binutils (objdump, readelf)" binutils binutils binutils binutils ;;
    git)      set -- "git" git git git git ;;
    *) echo "packages.sh: no need called $1" >&2; exit 2 ;;
  esac
  need_label=$1 need_apt=$2 need_dnf=$3 need_pacman=$4 need_brew=$5
}

# have NEED: whether it is here.
have() {
  case $1 in
    cmake)
      command -v cmake >/dev/null || return 1
      # The presets need 3.25; an older one is noted, to be named.
      cmake_found=$(cmake --version | awk 'NR == 1 {print $3}')
      [ "$(printf '%s\n3.25\n' "$cmake_found" | sort -t. -k1,1n -k2,2n | head -1)" = 3.25 ] ;;
    cxx) command -v c++ >/dev/null || command -v g++ >/dev/null || command -v clang++ >/dev/null ;;
    pkgconf) command -v pkg-config >/dev/null ;;
    vterm) command -v pkg-config >/dev/null && pkg-config --exists vterm ;;
    gtest) have_cmake_package GTest ;;
    locales) [ -f /usr/share/i18n/locales/en_US ] && command -v localedef >/dev/null ;;
    qemu) command -v qemu-system-x86_64 >/dev/null ;;
    busybox) [ -x /bin/busybox ] && ! LC_ALL=C grep -q '/ld-linux' /bin/busybox ;;
    mingw) command -v i686-w64-mingw32-g++ >/dev/null ;;
    mingw64) command -v x86_64-w64-mingw32-g++ >/dev/null ;;
    wine64) command -v wine64 >/dev/null || [ -x /usr/lib/wine/wine64 ] ;;
    cc) command -v cc >/dev/null || command -v gcc >/dev/null || command -v clang >/dev/null ;;
    # Debian's wine runs a 32-bit program with /usr/lib/wine/wine, which
    # comes in a package of its own.
    wine) command -v wine >/dev/null && { [ ! -e /usr/lib/wine/wine64 ] || [ -x /usr/lib/wine/wine ]; } ;;
    xvfb) command -v xvfb-run >/dev/null && command -v xauth >/dev/null ;;
    *) command -v "$1" >/dev/null ;;  # a command of the need's own name
  esac
}

# Whether CMake's find_package finds NAME, asked of CMake itself in a
# scratch project (cmake, a compiler and make must be there already).
have_cmake_package() {
  have cmake && have cxx && have make || return 1
  local dir status
  dir=$(mktemp -d)
  printf 'cmake_minimum_required(VERSION 3.25)\nproject(probe CXX)\nfind_package(%s REQUIRED)\n' "$1" > "$dir/CMakeLists.txt"
  cmake -S "$dir" -B "$dir/build" >/dev/null 2>&1
  status=$?
  rm -rf "$dir"
  return $status
}

# find_missing NEED...: the NEEDs not here, into $missing.
find_missing() {
  missing=""
  local n
  for n in "$@"; do have "$n" || missing="$missing $n"; done
}

# Installs the apt packages of $missing, where apt-get can be used here.
install_missing_with_apt() {
  [ -n "$missing" ] || return 1
  command -v apt-get >/dev/null && [ "$(id -u)" = 0 ] || return 1
  local n packages=""
  for n in $missing; do
    need_row "$n"
    [ "$need_apt" = - ] || packages="$packages $need_apt"
  done
  # The installer's progress goes to standard error: standard output is
  # the program's.
  case " $packages " in
    *:i386\ *) dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386 ;;
  esac
  apt-get update >&2
  # Only what each package needs: a recommended mail server and the like
  # only slow the install, and fail to configure in a bare root.
  # shellcheck disable=SC2086 # one word a package
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $packages >&2 || {
    echo "apt-get could not install:$packages" >&2
    exit 1
  }
}

# Names each NEED in $missing and prints the lines that install them.
tell_missing() {
  local n apt="" dnf="" pacman="" brew=""
  echo "$1" >&2
  for n in $missing; do
    need_row "$n"
    echo "  - $need_label" >&2
    apt="$apt $need_apt"
    [ "$need_dnf" = - ] || dnf="$dnf $need_dnf"
    [ "$need_pacman" = - ] || pacman="$pacman $need_pacman"
    [ "$need_brew" = - ] || brew="$brew $need_brew"
  done
  case " $missing " in
    *" cmake "*)
      if [ -n "${cmake_found:-}" ]; then
        # The system's own package may be that old one: these bring a newer.
        echo "    found CMake $cmake_found at $(command -v cmake), which is too old; a newer one comes with" >&2
        echo "      python3 -m pip install --user cmake      (then ~/.local/bin first on the PATH)" >&2
        echo "      sudo snap install cmake --classic        (Ubuntu)" >&2
        echo "      the installer from CMake's own download page, or Kitware's APT repository" >&2
      fi ;;
  esac
  echo "Install them with one of:" >&2
  case "$apt" in
    *:i386*) echo "  Debian, Ubuntu: sudo dpkg --add-architecture i386 && sudo apt-get update && sudo apt-get install -y$apt" >&2 ;;
    *) echo "  Debian, Ubuntu: sudo apt-get install -y$apt" >&2 ;;
  esac
  [ -z "$dnf" ] || echo "  Fedora:         sudo dnf install -y$dnf" >&2
  [ -z "$pacman" ] || echo "  Arch:           sudo pacman -S --needed$pacman" >&2
  [ -z "$brew" ] || echo "  macOS:          brew install$brew" >&2
}

require() {
  find_missing "$@"
  [ -n "$missing" ] || return 0
  install_missing_with_apt && find_missing "$@"
  [ -n "$missing" ] || return 0
  tell_missing "Not found, and needed:"
  exit 1
}

want() {
  find_missing "$@"
  [ -n "$missing" ] && install_missing_with_apt && find_missing "$@"
  absent=$missing
  [ -z "$absent" ] || tell_missing "Not found; the tests that need them are skipped:"
}
