#!/usr/bin/env bash
# Sets up, builds and runs every test, with compiler warnings as errors.
#   scripts/test.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
shift || true
scripts/setup.sh "$build_dir" -DVANTORIX_WERROR=ON "$@"
status=0
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build_dir" --output-on-failure -j2 || status=$?
# ctest shows a skipped test's output only with -V. A test that skips itself says why on a line
# "SKIPPED: <reason>" (tests/e2e/harness.sh); this run's log keeps it.
awk '/^[0-9]+\/[0-9]+ Testing: /{ test = $3 }
     /^SKIPPED: /{ sub(/^SKIPPED: /, ""); print "Skipped " test ": " $0 }' \
    "$build_dir/Testing/Temporary/LastTest.log"
exit "$status"
