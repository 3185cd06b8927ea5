#!/usr/bin/env bash
# Builds the release Debian package once, for every workstation to install with apt:
#   bash scripts/package.sh    → build-package/vantorix-login_<version>_<architecture>.deb
# It installs the build list (scripts/packages.txt) only, builds without tests in build-package,
# and names the file it made on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=build-package

scripts/setup.sh "$build_dir" -DCMAKE_BUILD_TYPE=Release -DVANTORIX_TESTS=OFF
rm -f "$build_dir"/vantorix-login_*.deb
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$build_dir" >"$build_dir/cpack.log" 2>&1 ||
    { cat "$build_dir/cpack.log" >&2; exit 1; }
deb=$(find "$build_dir" -maxdepth 1 -name 'vantorix-login_*.deb')
echo "Install it on each workstation with: apt install ./$(basename "$deb")"
echo "$deb"
