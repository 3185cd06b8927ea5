#!/usr/bin/env bash
# Configures and builds, installing nothing (scripts/setup.sh installs the packages first).
#   scripts/build.sh [build-dir] [extra cmake arguments...]
# The extra arguments apply to a build folder that is already configured as well.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
shift || true

# ccache (when installed) shares objects between build folders and clones of any path.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=include_file_mtime,include_file_ctime

if [[ ! -f $build_dir/build.ninja ]]; then
    cmake -S . -B "$build_dir" -G Ninja "$@"
elif (($#)); then
    cmake -S . -B "$build_dir" "$@"
fi
cmake --build "$build_dir"
