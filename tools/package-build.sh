#!/usr/bin/env bash
# Builds the programs as the .deb carries them into build-package/: the
# `package` preset with Debian's hardening flags from dpkg-buildflags
# (fortify, stack protector, relro and bind-now).
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/packages.sh
require cmake cxx make dpkg-buildflags
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
CXXFLAGS="$CPPFLAGS $CXXFLAGS" cmake --preset package --fresh >/dev/null
cmake --build --preset package --target caretshow loadbar console package_documents
