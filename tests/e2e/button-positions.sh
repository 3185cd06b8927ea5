#!/usr/bin/env bash
# Nothing moves when the status line shows its first message: the window keeps its size and the
# buttons their pixels, with the server address editable, read-only and hidden alike.
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "$0")/harness.sh"

# The bottom band of the window, where the buttons are, and the status line above it.
band_height=50
status_height=110
geometry() { xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p'; }
status_changed() {
    capture "$work/status-now.png" "$status_height"
    ! same_image "$work/status-before.png" "$work/status-now.png"
}
status_settled() {
    capture "$work/status-a.png" "$status_height"
    capture "$work/status-b.png" "$status_height"
    same_image "$work/status-a.png" "$work/status-b.png"
}

# An unused port: the message comes without a server.
for mode in 1 2 3; do
    write_settings ServerIP_Mode "$mode" ServerIp 127.0.0.1:9 UserName someone AuthMode 用户名密码
    start_app
    size_before=$(geometry)
    capture "$work/buttons-before.png" "$band_height"
    capture "$work/status-before.png" "$status_height"
    key Return    # Confirm without a password: "请输入密码"
    wait_for "a message in mode $mode" status_changed
    wait_for "the window settles in mode $mode" status_settled
    [[ $(geometry) == "$size_before" ]] ||
        fail "mode $mode: the window changed from $size_before to $(geometry)"
    capture "$work/buttons-after.png" "$band_height"
    same_image "$work/buttons-before.png" "$work/buttons-after.png" ||
        fail "mode $mode: the buttons moved when the message appeared"
    if [[ $mode == 1 ]]; then
        first_size=$size_before
        cp "$work/buttons-before.png" "$work/buttons-mode1.png"
    else
        [[ $size_before == "$first_size" ]] ||
            fail "mode $mode: the window is $size_before, in mode 1 $first_size"
        same_image "$work/buttons-mode1.png" "$work/buttons-before.png" ||
            fail "mode $mode: the buttons are not where they are in mode 1"
    fi
    stop_app
done
echo "PASSED"
