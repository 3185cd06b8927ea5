# shellcheck shell=bash
# Sourced first by the end-to-end tests that read the window through the accessibility bus: runs
# the test again on a D-Bus session of its own, once the tools it names and the accessibility
# library are there; otherwise it reports itself skipped (exit code 77). The session's
# accessibility bus keeps its socket in a runtime folder of the test's own, so tests side by side
# never meet on one bus, and nothing is left in the user's home folder.
#   source session-bus.sh [TOOL...] -- "$@"
if [[ -z ${VANTORIX_E2E_BUS:-} ]]; then
    while [[ $1 != -- ]]; do
        command -v "$1" >/dev/null ||
            { echo "SKIPPED: $1 is not installed (scripts/setup.sh installs it)"; exit 77; }
        shift
    done
    shift
    command -v dbus-run-session >/dev/null ||
        { echo "SKIPPED: dbus-run-session is not installed (scripts/setup.sh installs it)"; exit 77; }
    /usr/bin/python3 -c "import pyatspi" 2>/dev/null ||
        { echo "SKIPPED: python3-pyatspi is not installed (scripts/setup.sh installs it)"; exit 77; }
    runtime=$(mktemp -d)
    status=0
    XDG_RUNTIME_DIR=$runtime VANTORIX_E2E_BUS=1 dbus-run-session -- bash "$0" "$@" || status=$?
    rm -rf "$runtime"
    exit "$status"
fi
