#!/usr/bin/env bash
# Installs what the build needs, then configures and builds (scripts/build.sh).
#   scripts/setup.sh [build-dir] [extra cmake arguments...]
# The extra arguments apply to a build folder that is already configured as well. The packages for
# tests and fuzzing (packages-test.txt, and packages-screen.txt for the end-to-end tests) are
# installed only when the build has tests or fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${1:-build}
shift || true

# The value an ON/OFF option of the project's CMakeLists gets: from the arguments, else from the
# folder's cache, else the default.
option_value() {
    local name=$1 value=$2 cached argument
    shift 2
    if [[ -f $build_dir/CMakeCache.txt ]]; then
        cached=$(sed -n "s/^$name:BOOL=//p" "$build_dir/CMakeCache.txt")
        value=${cached:-$value}
    fi
    for argument in "$@"; do
        [[ $argument == -D$name=* || $argument == -D$name:BOOL=* ]] && value=${argument#*=}
    done
    echo "${value^^}"
}
lists=(scripts/packages.txt)
if [[ $(option_value VANTORIX_TESTS ON "$@") == ON || $(option_value VANTORIX_FUZZ OFF "$@") == ON ]]; then
    lists+=(scripts/packages-screen.txt scripts/packages-test.txt)
fi
scripts/install-packages.sh "${lists[@]}"

scripts/build.sh "$build_dir" "$@"
