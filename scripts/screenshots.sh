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
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$out/verify.png"
xdotool key Return    # closes the list
xdotool mousemove --window "$window" 200 31 click 1
xdotool key Tab Down Down Down    # IP地址
shot ip-mode
xdotool key Up    # Mac地址
shot mac-mode
xdotool key Up    # 域名
shot domain-mode
echo "Screenshots written to $out/"
