#!/usr/bin/env bash
# Confirm is the window's default button: Return or Enter presses it from a text field and from a
# closed selection box; a focused button, which keeps the focus once pressed, is pressed by Return,
# Enter and Space; in an open list Return or Enter picks the item and presses nothing.
# Confirm is told apart by the program's "SaveData" log line, Verify by the printer records it logs.
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "$0")/harness.sh"

start_server

# After fill_in the focus is in the password field; the buttons come after the printer list.
confirmed() { logged "SaveData = "; }
verified() { logged "name = 二楼黑白打印机"; }

expect_confirm() {
    wait_for "$1 presses Confirm" confirmed
    stop_app
}

# Return and Enter in a text field.
for pressed in Return KP_Enter; do
    rm -f "$settings"
    start_app
    fill_in
    key "$pressed"
    expect_confirm "$pressed in the password field"
done

# Return, Enter and Space on each focused button; the buttons follow the printer list in the Tab
# order.
for pressed in Return KP_Enter space; do
    rm -f "$settings"
    start_app
    fill_in
    key Tab Tab    # Verify
    key "$pressed"
    wait_for "$pressed on Verify presses Verify" verified
    logged "SaveData = " && fail "$pressed on Verify pressed Confirm"
    stop_app

    rm -f "$settings"
    start_app
    fill_in
    key Tab Tab Tab    # Confirm
    key "$pressed"
    expect_confirm "$pressed on Confirm"

    rm -f "$settings"
    start_app
    fill_in
    key Tab Tab Tab Tab    # Cancel
    before=$(requests)
    key "$pressed"
    wait_for_exit
    ((app_status == 0)) || fail "$pressed on Cancel: exit status $app_status"
    (($(requests) == before)) || fail "$pressed on Cancel sent a request"
done

# Return after Verify pressed from the keyboard: the focus stays on Verify, which Return presses
# again.
rm -f "$settings"
start_app
fill_in
key Tab Tab space    # Verify
wait_for "Verify is done" verified
key Return
verified_twice() { (($(grep -c "name = 二楼黑白打印机" "$work/app.log") == 2)); }
wait_for "Return on Verify, which kept the focus, presses Verify" verified_twice
logged "SaveData = " && fail "Return after Verify pressed Confirm"
stop_app

# Return or Enter in the open printer list picks the item and presses nothing; the next Return
# confirms the picked printer.
for pressed in Return KP_Enter; do
    write_settings ServerIp "$server_address" UserName demo AuthMode 用户名密码 \
        select_printer_name 二楼黑白打印机
    start_app
    key Tab Tab Tab    # the password
    type_text demo
    key Tab    # the printer list, showing the saved printer
    key alt+Down
    wait_for "the printer list opens" list_open
    key Up "$pressed"
    wait_for "$pressed closes the list" list_closed
    key Return
    wait_for "Return in the closed box presses Confirm" confirmed
    wait_for_exit    # three seconds after the login
    (($(grep -c "SaveData = " "$work/app.log") == 1)) ||
        fail "$pressed in the open list pressed Confirm"
    grep -q '"select_printer_name" *: *"刷卡输出"' <<<"$(grep "SaveData = " "$work/app.log")" ||
        fail "the item picked with $pressed is not the one saved"
done
echo "PASSED"
