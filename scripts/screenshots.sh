#!/usr/bin/env bash
# Makes the README's screenshots: the window is driven under Xvfb as a user would drive it
# (typing and clicking with xdotool) against the demo print server.   scripts/screenshots.sh
# The window runs in private mount and network namespaces: empty folders stand over the settings
# file's and the endpoint map's, so a file saved on this machine can neither change the pictures
# nor be changed, and one interface with a documentation address (and no en0) stands for the network.
# Each step is checked in the client's and the server's logs; the pictures replace those in
# docs/screenshots only when every check has passed.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ -z ${SCREENSHOTS_STAGE:-} ]]; then
    scripts/install-packages.sh scripts/packages-screen.txt    # setup.sh installs the build list
    scripts/setup.sh build-run -DCMAKE_BUILD_TYPE=Release -DVANTORIX_TESTS=OFF >/dev/null
    map_root=()
    ((EUID == 0)) || map_root=(--map-root-user)
    SCREENSHOTS_STAGE=namespaces exec unshare --mount --net --propagation private "${map_root[@]}" "$0"
fi
if [[ $SCREENSHOTS_STAGE == namespaces ]]; then
    for dir in /private/var/spool /var/spool; do
        [[ ! -d $dir ]] || mount -t tmpfs -o size=1m,mode=1777 tmpfs "$dir"
    done
    ip link set lo up
    ip link add eth0 type veth peer name eth1
    ip address add 192.0.2.2/24 dev eth0
    ip link set eth0 up
    SCREENSHOTS_STAGE=xvfb QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "-screen 0 800x500x24" "$0"
fi

out=docs/screenshots
work=$(mktemp -d)
port=8091
build-run/tools/vantorix-demo-server --port "$port" >"$work/server.log" 2>&1 &
server=$!
build-run/src/app/vantorix-login >/dev/null 2>"$work/client.log" &
app=$!
trap 'kill $app $server 2>/dev/null || true; rm -rf "$work"' EXIT

failed() {
    echo "screenshots.sh: $*; the pictures in $out are left as they were." >&2
    echo "--- client log" >&2
    cat "$work/client.log" >&2
    echo "--- server log" >&2
    cat "$work/server.log" >&2
    exit 1
}
# waitFor <file> <extended regex> <what>: waits (at most 20 s) until the log has a matching line.
waitFor() {
    local tries=200
    until grep -qE -e "$2" "$1"; do
        ((--tries)) || failed "no $3"
        sleep 0.1
    done
}
# windowsShown <count> <what>: waits (at most 20 s) until the program shows that many windows
# (the main window, and a list's pop-up while it is open).
windowsShown() {
    local tries=200
    until [[ $(xdotool search --onlyvisible --class vantorix-login | wc -l) == "$1" ]]; do
        ((--tries)) || failed "no $2"
        sleep 0.1
    done
}
shot() {
    sleep 0.5    # the window's painting after the last event
    import -window "$window" "$work/$1.png"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [[ $(identify -format '%wx%h' "$work/$1.png") == "${WIDTH}x${HEIGHT}" ]] ||
        failed "$1.png is not the window's size"
}

window=$(timeout 60 xdotool search --sync --onlyvisible --class vantorix-login | head -1)
[[ -n $window ]] || failed "the window did not appear"
xdotool windowfocus --sync "$window" 2>/dev/null || true
# The window and its open list, a window of its own that may reach below it, on the window's colour.
shot_with_list() {
    sleep 0.5    # the list's painting
    local list
    list=$(xdotool search --onlyvisible --pid "$app" | grep -vx "$window" | head -1)
    [[ -n $list ]] || failed "no open list for $1.png"
    eval "$(xdotool getwindowgeometry --shell "$list")"
    local listX=$X listY=$Y listBottom=$((Y + HEIGHT))
    eval "$(xdotool getwindowgeometry --shell "$window")"
    import -window "$window" "$work/.window.png"
    import -window "$list" "$work/.list.png"
    local background
    background=$(convert "$work/.window.png" -format '%[pixel:p{2,2}]' info:)
    convert -size "${WIDTH}x$((listBottom > Y + HEIGHT ? listBottom - Y : HEIGHT))" \
        "xc:$background" "$work/.window.png" -composite \
        "$work/.list.png" -geometry "+$((listX - X))+$((listY - Y))" -composite "$work/$1.png"
    rm -f "$work/.window.png" "$work/.list.png"
}
waitFor "$work/client.log" 'read file fail$' "start without a settings file"
waitFor "$work/server.log" 'listening|http' "demo server"

shot window
xdotool type --delay 20 "127.0.0.1:$port"
xdotool key Tab Tab
xdotool type --delay 20 demo
xdotool key Tab
xdotool type --delay 20 demo
xdotool key Tab Tab space    # 验证
waitFor "$work/server.log" \
    "GET /vantorix/printservice/authbyuserpwd\?mac=&pwd=\*+&username=demo -> accepted, printers: 2" \
    "accepted Verify of user demo at the demo server"
waitFor "$work/client.log" "name = 二楼黑白打印机" "printer list in the window"
# Open the printer list, refilled from the server, and capture it with its pop-up.
xdotool mousemove --window "$window" 225 159 click 1
windowsShown 2 "printer list pop-up"
shot_with_list verify
xdotool key Return    # closes the list
windowsShown 1 "closing of the printer list"
xdotool mousemove --window "$window" 200 31 click 1
xdotool key Tab Down Down Down    # IP地址
waitFor "$work/client.log" "\] IP地址$" "switch to the IP mode"
shot ip-mode
xdotool key Up    # Mac地址
waitFor "$work/client.log" "\] Mac地址$" "switch to the MAC mode"
shot mac-mode
xdotool key Up    # 域名
waitFor "$work/client.log" "\] 域名$" "switch to the domain mode"
shot domain-mode

! grep -q "连接服务器失败" "$work/client.log" || failed "the client could not reach the server"
[[ $(grep -c "GET " "$work/server.log") == 1 ]] || failed "the server got other requests than one Verify"

# After 验证 against a server with long, odd and many printer names (tests/e2e/odd-printers.py):
# the long name chosen and elided, the open list scrolling and every name shown safely.
kill "$app"
python3 tests/e2e/odd-printers.py >"$work/odd-printers.json"
build-run/tools/vantorix-demo-server --port "$((port + 1))" --data "$work/odd-printers.json" \
    >"$work/odd-server.log" 2>&1 &
odd_server=$!
build-run/src/app/vantorix-login >/dev/null 2>"$work/odd-client.log" &
app=$!
trap 'kill $app $server $odd_server 2>/dev/null || true; rm -rf "$work"' EXIT
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$app" --class vantorix-login | head -1)
[[ -n $window ]] || failed "the second window did not appear"
xdotool windowfocus --sync "$window" 2>/dev/null || true
waitFor "$work/odd-client.log" 'read file fail$' "second start without a settings file"
xdotool key ctrl+a
xdotool type --delay 20 "127.0.0.1:$((port + 1))"
xdotool key Tab Tab
xdotool type --delay 20 demo
xdotool key Tab
xdotool type --delay 20 demo
xdotool key Tab Tab space    # 验证
waitFor "$work/odd-server.log" "-> accepted" "accepted Verify at the odd-names server"
waitFor "$work/odd-client.log" "name = 打印机 1000" "the last of the odd printers in the window"
xdotool mousemove --window "$window" 225 159 click 1
windowsShown 2 "odd printer list pop-up"
xdotool key Down Down Down Down Down Down Return    # the name of 400 characters
windowsShown 1 "closing of the odd printer list"
xdotool mousemove --window "$window" 225 159 click 1
windowsShown 2 "odd printer list pop-up, again"
shot_with_list odd-printers
cp "$work"/*.png "$out"/
echo "Screenshots written to $out/"
