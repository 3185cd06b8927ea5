#!/usr/bin/env bash
# Makes the screenshots of the README and docs/development.md: the window is driven under Xvfb as
# a user would drive it (typing and clicking with xdotool) against the demo print server.
#   scripts/screenshots.sh
# The window runs in private mount and network namespaces: empty folders stand over the settings
# file's and the endpoint map's, so a file saved on this machine can neither change the pictures
# nor be changed, and one interface with a fixed MAC address and a documentation address (and no
# en0, so the MAC mode shows that interface's) stands for the network.
# Each step is checked in the client's and the server's logs; the pictures replace those in
# docs/screenshots only when every check has passed, and only those whose pixels changed.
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
    ip link set eth0 address 00:0a:ff:10:3c:07
    ip address add 192.0.2.2/24 dev eth0
    ip link set eth0 up
    SCREENSHOTS_STAGE=xvfb QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "-screen 0 800x500x24" "$0"
fi

out=docs/screenshots
work=$(mktemp -d)
pictures=$work/pictures
mkdir "$pictures"
app_binary=build-run/src/app/vantorix-login
server_binary=build-run/tools/vantorix-demo-server
fail() {
    echo "screenshots.sh: $*; the pictures in $out are left as they were." >&2
    echo "--- client log" >&2
    cat "$work/app.log" >&2 || true
    echo "--- server log" >&2
    cat "$work/server.log" >&2 || true
    exit 1
}
# shellcheck source=tests/e2e/driving.sh
source tests/e2e/driving.sh
trap 'kill $app $server 2>/dev/null || true; rm -rf "$work"' EXIT

# shot NAME: the window once it is drawn, in $pictures/NAME.png.
shot() {
    wait_for "the window drawn for $1.png" drawn
    capture "$pictures/$1.png"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [[ $(identify -format '%wx%h' "$pictures/$1.png") == "${WIDTH}x${HEIGHT}" ]] ||
        fail "$1.png is not the window's size"
}
# The window and its open list, a window of its own that may reach below it, on the window's colour.
shot_with_list() {
    local list
    list=$(open_list_window)
    [[ -n $list ]] || fail "no open list for $1.png"
    wait_for "the list drawn for $1.png" drawn "" "$list"
    wait_for "the window drawn for $1.png" drawn
    eval "$(xdotool getwindowgeometry --shell "$list")"
    local listX=$X listY=$Y listBottom=$((Y + HEIGHT))
    eval "$(xdotool getwindowgeometry --shell "$window")"
    capture "$work/.window.png"
    capture "$work/.list.png" "" "$list"
    local background
    background=$(convert "$work/.window.png" -format '%[pixel:p{2,2}]' info:)
    convert -size "${WIDTH}x$((listBottom > Y + HEIGHT ? listBottom - Y : HEIGHT))" \
        "xc:$background" "$work/.window.png" -composite \
        "$work/.list.png" -geometry "+$((listX - X))+$((listY - Y))" -composite "$pictures/$1.png"
    rm -f "$work/.window.png" "$work/.list.png"
}
# in_log LOG EXTENDED-REGEX: a line of $work/LOG.log matches.
in_log() { grep -qE -e "$2" "$work/$1.log"; }

# The address shows in the pictures: a fixed port, free in this network namespace, keeps them
# the same from run to run.
start_server --port 8091
start_app
wait_for "start without a settings file" in_log app 'read file fail$'

# The first picture without the keyboard focus: a focused text field blinks its cursor, which
# would make the picture differ from run to run. The focus goes to the root window and back; the
# focused field's frame tells the pictures apart.
wait_for "the window drawn with the focus" drawn
capture "$work/focused.png"
xdotool windowfocus --sync "$(xdotool search --maxdepth 0 --name '' | head -1)"
unfocused_drawn() { drawn && ! same_image "$work/drawn-a.png" "$work/focused.png"; }
wait_for "the window drawn without the focus" unfocused_drawn
shot window
xdotool windowfocus --sync "$window"
fill_in
key Tab Tab space    # 验证
mac_query="mac=00%3A0A%3AFF%3A10%3A3C%3A07"    # eth0's
wait_for "accepted Verify of user demo at the demo server" in_log server \
    "GET /vantorix/printservice/authbyuserpwd\?$mac_query&pwd=\*+&username=demo -> accepted, printers: 2"
wait_for "printer list in the window" logged "name = 二楼黑白打印机"
# Open the printer list, refilled from the server, and capture it with its pop-up.
xdotool mousemove --window "$window" 225 159 click 1
wait_for "printer list pop-up" list_open
shot_with_list verify
key Return    # closes the list
wait_for "closing of the printer list" list_closed
xdotool mousemove --window "$window" 200 31 click 1
key Tab Down Down Down    # IP地址
wait_for "switch to the IP mode" in_log app "\] IP地址$"
shot ip-mode
key Up    # Mac地址
wait_for "switch to the MAC mode" in_log app "\] Mac地址$"
shot mac-mode
key Up    # 域名
wait_for "switch to the domain mode" in_log app "\] 域名$"
shot domain-mode

! logged "连接服务器失败" || fail "the client could not reach the server"
(($(requests) == 1)) || fail "the server got other requests than one Verify"

# After 验证 against a server with long, odd and many printer names (tests/e2e/odd-printers.py):
# the long name chosen and elided, the open list scrolling and every name shown safely.
stop_app
kill "$server"
wait "$server" 2>/dev/null || true
python3 tests/e2e/odd-printers.py >"$work/odd-printers.json"
start_server --port 8092 --data "$work/odd-printers.json"
start_app
wait_for "second start without a settings file" in_log app 'read file fail$'
key ctrl+a
fill_in
key Tab Tab space    # 验证
wait_for "accepted Verify at the odd-names server" in_log server "-> accepted"
wait_for "the last of the odd printers in the window" logged "name = 打印机 1000"
xdotool mousemove --window "$window" 225 159 click 1
wait_for "odd printer list pop-up" list_open
key Down Down Down Down Down Down Return    # the name of 400 characters
wait_for "closing of the odd printer list" list_closed
xdotool mousemove --window "$window" 225 159 click 1
wait_for "odd printer list pop-up, again" list_open
shot_with_list odd-printers
# A picture whose pixels did not change keeps its old file, so that git sees no change; the new
# ones are written without time stamps (the tIME chunk and the date texts).
changed=0
for picture in "$pictures"/*.png; do
    old=$out/$(basename "$picture")
    if [[ -f $old ]] && [[ $(compare -metric AE "$old" "$picture" null: 2>&1) == 0 ]]; then
        continue
    fi
    convert "$picture" -define png:exclude-chunks=date,time "$old"
    echo "Changed: $old"
    changed=$((changed + 1))
done
echo "Screenshots checked: $changed of $(find "$pictures" -name '*.png' | wc -l) changed in $out/"
