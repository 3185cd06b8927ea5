# shellcheck shell=bash disable=SC2034,SC2154  # it sets and uses the variables of its callers
# Drives the program on an X display as a person would, with real key and pointer events (xdotool),
# and waits for states, never for a fixed time. Sourced by the end-to-end tests (harness.sh) and
# scripts/screenshots.sh, which set up the display and provide:
#   work            a folder for the logs ($work/app.log, $work/server.log) and pictures
#   app_binary      the program;  server_binary  the demo print server
#   fail MESSAGE    reports a failed step and exits
# It sets app, window, server and server_address.

app=""
server=""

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

# start_server [demo-server options]: a demo print server, on a free port unless the options name
# one (the last --port counts), at $server_address.
start_server() {
    : >"$work/server.log"    # there before the first look, whenever the server's shell opens it
    "$server_binary" --port 0 "$@" >>"$work/server.log" 2>&1 &
    server=$!
    wait_for "the demo server listens" server_listening
    server_address=$(sed -n 's|^listening on http://||p' "$work/server.log")
}
server_listening() {
    kill -0 "$server" 2>/dev/null || fail "the demo server ended"
    grep -q "^listening on" "$work/server.log"
}
requests() { grep -c " GET " "$work/server.log" || true; }

# start_app: the program, its window in $window. Its log lines go to $work/app.log.
start_app() {
    : >"$work/app.log"
    "$app_binary" >>"$work/app.log" 2>&1 &
    app=$!
    # A start on a busy machine may take longer than wait_for's 20 s.
    window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$app" --class vantorix-login |
        head -1) || true
    [[ -n $window ]] || fail "the window did not show within 60 s"
    xdotool windowfocus --sync "$window"
    # The pointer stays off the window unless a test moves it there.
    xdotool mousemove 1000 700
    wait_for "the window is drawn" window_drawn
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

# capture FILE [HEIGHT [WINDOW]]: a picture of the program's window (or of WINDOW), or of its
# bottom HEIGHT pixels ("" for all of it).
capture() {
    local crop=()
    [[ -z ${2:-} ]] || crop=(-gravity South -crop "x$2+0+0" +repage)
    import -window "${3:-$window}" "${crop[@]}" "$1"
}
same_image() { [[ $(compare -metric AE "$1" "$2" null: 2>&1) == 0 ]]; }
# drawn [HEIGHT [WINDOW]]: what capture takes shows more than one colour and stays as it is. A
# window is mapped before it is drawn, and what an event changes is drawn a moment after it.
drawn() {
    capture "$work/drawn-a.png" "$@"
    (($(identify -format %k "$work/drawn-a.png") > 1)) || return 1
    capture "$work/drawn-b.png" "$@"
    same_image "$work/drawn-a.png" "$work/drawn-b.png"
}
# The window is drawn once its buttons show and stay as they are.
window_drawn() { drawn 50; }

# The program's visible windows: its main window, and the list of a selection box while it is open.
visible_windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l; }
alive() { app_running || fail "the program ended"; }
list_open() { alive && (($(visible_windows) > 1)); }
list_closed() { alive && (($(visible_windows) == 1)); }
open_list_window() { xdotool search --onlyvisible --pid "$app" | grep -vx "$window" | head -1; }

key() { xdotool key --clearmodifiers "$@"; }
type_text() { xdotool type --delay 10 "$@"; }
# fill_in: the server address, user name demo and password demo. Focus starts in the server
# address; without settings the user name and password fields are two and three Tabs further.
fill_in() {
    type_text "$server_address"
    key Tab Tab
    type_text demo
    key Tab
    type_text demo
}
