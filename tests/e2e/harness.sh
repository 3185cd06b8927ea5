# shellcheck shell=bash disable=SC2034  # it sets variables for the tests that source it
# Shared by the end-to-end tests of the window: each test drives the built program on an Xvfb
# display of its own with the helpers of driving.sh (real key and pointer events, waits for states).
#   bash <test>.sh <vantorix-login> <vantorix-demo-server>
# The program keeps its settings at fixed paths, so each test runs in a private mount namespace
# under a root of its own, where /private/var/spool and /var/spool are empty tmpfs folders: the
# machine's own settings are neither read nor written, and nothing is made in the machine's own
# folders (most machines have no /private). That needs root; without it, or without Xvfb and
# xdotool, the test reports itself skipped (exit code 77).
set -euo pipefail

skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "FAILED: $*" >&2
    if [[ -n ${work:-} ]]; then
        echo "--- program log" >&2
        tail -n 40 "$work/app.log" >&2 || true
        echo "--- server log" >&2
        tail -n 20 "$work/server.log" >&2 || true
    fi
    exit 1
}

app_binary=$(realpath "$1")
server_binary=$(realpath "$2")

# In a sanitizer build, allocations are traced through Qt's libraries too (built without frame
# pointers, where the fast unwinder stops), so that the leak suppressions naming them match.
[[ -n ${ASAN_OPTIONS:-} ]] && export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"

if [[ ${VANTORIX_PRIVATE_ROOT:-} != inside ]]; then
    [[ $(id -u) == 0 ]] || skip "needs root for a private mount namespace over the settings folder"
    for tool in unshare Xvfb xdotool import compare; do
        command -v "$tool" >/dev/null ||
            skip "$tool is not installed (scripts/setup.sh installs it)"
    done
    private_root=$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../../scripts/in-private-root.sh
    reason=$("$private_root" --check) || skip "$reason"
    exec "$private_root" bash "$(realpath "$0")" "$@"
fi

settings=/private/var/spool/VirtualFile

work=$(mktemp -d)
# shellcheck source=tests/e2e/driving.sh
source "$(dirname "${BASH_SOURCE[0]}")/driving.sh"
xserver=""
helpers=()    # the pids of what else a test starts in the background; the cleanup ends them
# The processes of this test's private root (its mount namespace) other than this shell: none once
# the test has ended what it started. Read with the shell's own tests, which start no process.
remaining_processes() {
    local entry
    remaining=()
    for entry in /proc/[0-9]*; do
        [[ ${entry#/proc/} != "$$" && $entry/ns/mnt -ef /proc/$$/ns/mnt ]] &&
            remaining+=("${entry#/proc/}")
    done
    ((${#remaining[@]} == 0))
}
cleanup() {
    local pid
    for pid in "$app" "$server" "${helpers[@]}" "$xserver"; do
        [[ -z $pid ]] || { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
    done
    # What those leave behind may take a moment to end; what is still there after that is a fault.
    local deadline=$((SECONDS + 10))
    until remaining_processes || ((SECONDS >= deadline)); do sleep 0.1; done
    if ((${#remaining[@]})); then
        ps -o pid,ppid,args -p "${remaining[*]}" >"$work/remaining" 2>&1 || true
        kill "${remaining[@]}" 2>/dev/null || true
        echo "FAILED: the test left processes behind:" >&2
        cat "$work/remaining" >&2
        rm -rf "$work"
        exit 1
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# An X server of this test's own: Xvfb picks a free display number itself and writes it once it
# accepts connections, so that tests started side by side never share or race for a display.
exec {display_fd}>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xserver=$!
exec {display_fd}>&-
xserver_ready() {
    kill -0 "$xserver" 2>/dev/null || fail "Xvfb ended: $(cat "$work/xvfb.log")"
    [[ -s $work/display ]]
}
wait_for "Xvfb starts" xserver_ready
DISPLAY=":$(head -1 "$work/display")"
export DISPLAY
export QT_QPA_PLATFORM=xcb    # the test command runs the other tests offscreen

# run_as_nobody [UMASK]: the program started from now on runs as the unprivileged user nobody
# (uid 65534), with UMASK if given. nobody may not enter the build folder (a clone in root's home,
# mode 700), so it runs a copy of the program, with its HTTP module at the same place beside it, in
# a folder every user can read.
run_as_nobody() {
    command -v setpriv >/dev/null || skip "setpriv is not installed"
    local copy=$work/as-nobody module=lib/vantorix-login/libvantorix-http.so
    chmod 755 "$work"
    install -D -m 755 "$app_binary" "$copy/app/vantorix-login"
    if [[ -f $(dirname "$app_binary")/../$module ]]; then
        install -D -m 755 "$(dirname "$app_binary")/../$module" "$copy/$module"
    fi
    printf '#!/bin/sh\n%s\nexec setpriv --reuid=65534 --regid=65534 --clear-groups %q\n' \
        "${1:+umask $1}" "$copy/app/vantorix-login" >"$copy/run"
    chmod 755 "$copy/run"
    app_binary=$copy/run
}
# write_settings KEY VALUE ...: the settings file with these keys under "vantorix".
write_settings() {
    {
        echo '<?xml version="1.0" encoding="UTF-8"?>'
        echo '<plist version="1.0"><dict><key>vantorix</key><dict>'
        while (($#)); do
            echo "<key>$1</key><string>$2</string>"
            shift 2
        done
        echo '</dict></dict></plist>'
    } >"$settings"
}
