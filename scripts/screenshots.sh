#!/usr/bin/env bash
# Makes the README's screenshots: the window is driven under Xvfb as a user would drive it
# (typing and clicking with xdotool) against the demo print server.   scripts/screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh build >/dev/null
command -v xdotool >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -q xdotool

if [[ -z ${SCREENSHOTS_UNDER_XVFB:-} ]]; then
    SCREENSHOTS_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 800x500x24" "$0" "$@"
fi

out=docs/screenshots
port=8091
build/tools/vantorix-demo-server --port "$port" >/dev/null &
server=$!
build/src/app/vantorix-login >/dev/null 2>&1 &
app=$!
trap 'kill $app $server 2>/dev/null || true' EXIT

window=$(xdotool search --sync --onlyvisible --class vantorix-login | head -1)
xdotool windowfocus --sync "$window" 2>/dev/null || true
shot() { sleep 0.5; import -window "$window" "$out/$1.png"; }
# The window and its open list, a window of its own that may reach below it, on the window's colour.
shot_with_list() {
    sleep 0.5
    local list
    list=$(xdotool search --onlyvisible --pid "$app" | grep -vx "$window" | head -1)
    eval "$(xdotool getwindowgeometry --shell "$list")"
    local listX=$X listY=$Y listBottom=$((Y + HEIGHT))
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window "$window" "$out/.window.png"
    import -window "$list" "$out/.list.png"
    local background
    background=$(convert "$out/.window.png" -format '%[pixel:p{2,2}]' info:)
    convert -size "${WIDTH}x$((listBottom > Y + HEIGHT ? listBottom - Y : HEIGHT))" \
        "xc:$background" "$out/.window.png" -composite \
        "$out/.list.png" -geometry "+$((listX - X))+$((listY - Y))" -composite "$out/$1.png"
    rm -f "$out/.window.png" "$out/.list.png"
}

shot window
xdotool type --delay 20 "127.0.0.1:$port"
xdotool key Tab Tab
xdotool type --delay 20 demo
xdotool key Tab
xdotool type --delay 20 demo
xdotool key Tab Tab space    # 验证
sleep 1
# Open the printer list, refilled from the server, and capture it with its pop-up.
xdotool mousemove --window "$window" 225 159 click 1
shot_with_list verify
xdotool key Return    # closes the list
xdotool mousemove --window "$window" 200 31 click 1
xdotool key Tab Down Down Down    # IP地址
shot ip-mode
xdotool key Up    # Mac地址
shot mac-mode
xdotool key Up    # 域名
shot domain-mode

# After 验证 against a server with long, odd and many printer names (tests/e2e/odd-printers.py):
# the long name chosen and elided, the open list scrolling and every name shown safely.
kill "$app"
python3 tests/e2e/odd-printers.py >"$out/.odd-printers.json"
build/tools/vantorix-demo-server --port "$((port + 1))" --data "$out/.odd-printers.json" \
    >/dev/null &
odd_server=$!
build/src/app/vantorix-login >/dev/null 2>&1 &
app=$!
trap 'kill $app $server $odd_server 2>/dev/null || true; rm -f "$out/.odd-printers.json"' EXIT
window=$(xdotool search --sync --onlyvisible --pid "$app" --class vantorix-login | head -1)
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key ctrl+a
xdotool type --delay 20 "127.0.0.1:$((port + 1))"
xdotool key Tab Tab
xdotool type --delay 20 demo
xdotool key Tab
xdotool type --delay 20 demo
xdotool key Tab Tab space    # 验证
sleep 1
xdotool mousemove --window "$window" 225 159 click 1
sleep 0.5
xdotool key Down Down Down Down Down Down Return    # the name of 400 characters
xdotool mousemove --window "$window" 225 159 click 1
shot_with_list odd-printers
echo "Screenshots written to $out/"
