# shellcheck shell=bash disable=SC2034  # it sets variables for the tests that source it
# Shared by the end-to-end tests of the window: each test drives the built program under Xvfb with
# real key and pointer events (xdotool) and waits for states, never for a fixed time.
#   bash <test>.sh <vantorix-login> <vantorix-demo-server>
# The program keeps its settings at fixed paths, so each test runs in a private mount namespace
# with empty tmpfs folders over /private/var/spool and /var/spool: the machine's own settings are
# neither read nor written. That needs root; without it, or without Xvfb and xdotool, the test
# reports itself skipped (exit code 77).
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

if [[ -z ${VANTORIX_E2E_INSIDE:-} ]]; then
    [[ $(id -u) == 0 ]] || skip "needs root for a private mount namespace over the settings folder"
    for tool in unshare Xvfb xdotool import compare; do
        command -v "$tool" >/dev/null ||
            skip "$tool is not installed (scripts/setup.sh installs it)"
    done
    unshare -m --propagation private true 2>/dev/null || skip "no private mount namespace here"
    # The tmpfs below is mounted on /private; a machine without it gets the empty directory.
    [[ -d /private ]] || mkdir /private
    VANTORIX_E2E_INSIDE=1 exec unshare -m --propagation private bash "$0" "$@"
fi

mount -t tmpfs -o mode=755 e2e-private /private
mkdir -p /private/var/spool
mount -t tmpfs -o mode=755 e2e-spool /var/spool
settings=/private/var/spool/VirtualFile

work=$(mktemp -d)
app=""
server=""
xserver=""
cleanup() {
    [[ -n $app ]] && kill "$app" 2>/dev/null
    [[ -n $server ]] && kill "$server" 2>/dev/null
    [[ -n $xserver ]] && kill "$xserver" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# wait_for DESCRIPTION COMMAND...: until COMMAND succeeds; gives up after 20 s.
wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + 20))
    until "$@"; do
        ((SECONDS < deadline)) || fail "timed out waiting: $what"
        sleep 0.05
    done
}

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

# start_server [demo-server options]: a demo print server on a free port, in $server_address.
start_server() {
    "$server_binary" --port 0 "$@" >"$work/server.log" 2>&1 &
    server=$!
    wait_for "the demo server listens" server_listening
    server_address=$(sed -n 's|^listening on http://||p' "$work/server.log")
}
server_listening() {
    kill -0 "$server" 2>/dev/null || fail "the demo server ended"
    grep -q "^listening on" "$work/server.log"
}
requests() { grep -c " GET " "$work/server.log" || true; }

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

# start_app: the program, its window in $window. Its log lines go to $work/app.log.
start_app() {
    : >"$work/app.log"
    "$app_binary" >>"$work/app.log" 2>&1 &
    app=$!
    window=$(xdotool search --sync --onlyvisible --pid "$app" --class vantorix-login | head -1)
    xdotool windowfocus --sync "$window"
    # The pointer stays off the window unless a test moves it there.
    xdotool mousemove 1000 700
    wait_for "the window is drawn" window_drawn
}
# The window is mapped before it is drawn: drawn once its buttons show and stay as they are.
window_drawn() {
    import -window "$window" -gravity South -crop x50+0+0 +repage "$work/drawn-a.png"
    (($(identify -format %k "$work/drawn-a.png") > 1)) || return 1
    import -window "$window" -gravity South -crop x50+0+0 +repage "$work/drawn-b.png"
    [[ $(compare -metric AE "$work/drawn-a.png" "$work/drawn-b.png" null: 2>&1) == 0 ]]
}
app_running() { kill -0 "$app" 2>/dev/null; }
logged() { grep -qF -- "$1" "$work/app.log"; }
# wait_for_exit: the program's end; its exit status in $app_status.
wait_for_exit() {
    app_status=0
    wait "$app" || app_status=$?
    app=""
}
stop_app() {
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=""
}

# The program's visible windows: its main window, and the list of a selection box while it is open.
visible_windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l; }
alive() { app_running || fail "the program ended"; }
list_open() { alive && (($(visible_windows) > 1)); }
list_closed() { alive && (($(visible_windows) == 1)); }
open_list_window() { xdotool search --onlyvisible --pid "$app" | grep -vx "$window" | head -1; }

key() { xdotool key --clearmodifiers "$@"; }
type_text() { xdotool type --delay 10 "$@"; }
