#!/usr/bin/env bash
# The window as a screen reader finds it, through the accessibility tree (AT-SPI) on a private
# D-Bus session: every control by its role and the caption a sighted user reads, the status
# message after each press, announced as it shows, and the focus after 验证 and 确定 pressed from
# the keyboard. After the saved login a click on 确定 sends nothing, and the program ends with
# status 0.
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=tests/e2e/session-bus.sh
source "$here/session-bus.sh" -- "$@"
# shellcheck source=tests/e2e/harness.sh
source "$here/harness.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

atspi() { /usr/bin/python3 "$here/atspi.py" "$@"; }
# The tree, one line per control: role|name|labelled by|focused|enabled. The last one read stays in
# $work/tree, which a failure shows.
tree() { atspi tree "$app" | tee "$work/tree"; }
eval "harness_$(declare -f fail)"
fail() {
    [[ -s $work/tree ]] && { echo "--- the accessibility tree last read"; cat "$work/tree"; } >&2
    harness_fail "$@"
}
tree_reads() { [[ $(tree) == "$1" ]]; }
tree_has() { grep -qFx -- "$1" <<<"$(tree)"; }
# The control with the focus, as role|name; the status line's message.
focus_is() { [[ $(grep "|focused|" <<<"$(tree)" | cut -d'|' -f1,2) == "$1" ]]; }
message_is() { [[ $(grep "^notification|" <<<"$(tree)" | cut -d'|' -f2) == "$1" ]]; }
announced() { grep -qFx -- "$1" "$work/announced"; }

start_server
# Listening before the program starts, so that the program sends the listener every event.
# Started as itself, not through the atspi function, so that the pid is the listener's own.
/usr/bin/python3 "$here/atspi.py" announcements >"$work/announced" 2>"$work/atspi.log" &
helpers+=($!)
wait_for "the announcement listener registers" grep -q "^listening$" "$work/announced"
start_app

# role|name|labelled by|focused|enabled. A selection list is named by its chosen item and labelled
# by its caption. The window scrolls the view where the screen is too small: the area and its
# viewport are two unnamed fillers.
wait_for "each control is named by its caption" tree_reads "filler||||enabled
filler||||enabled
filler||||enabled
label|服务器地址：|||enabled
text|服务器地址：|服务器地址：|focused|enabled
label|认证方式：|||enabled
combo box|用户名密码|认证方式：||enabled
label|用户名：|||enabled
text|用户名：|用户名：||enabled
label|密码：|||enabled
password text|密码：|密码：||enabled
label|打印机：|||enabled
combo box|刷卡输出|打印机：||enabled
notification||||enabled
push button|验证|||enabled
push button|确定|||enabled
push button|取消|||enabled"

# The user field is named by the caption of the chosen mode.
key Tab Down    # 域名
wait_for "the user field is named 域名：" tree_has "text|域名：|域名：||enabled"
wait_for "the mode list is named by its choice" tree_has "combo box|域名|认证方式：|focused|enabled"
key Up    # 用户名密码
wait_for "the user field is named 用户名：" tree_has "text|用户名：|用户名：||enabled"
key shift+Tab
wait_for "Shift+Tab goes back to the address" focus_is "text|服务器地址："

# 验证 from the keyboard without a password: the focus goes to the password field.
type_text "$server_address"
key Tab Tab
type_text demo
key Tab Tab Tab space    # past the password and the printer list to 验证
wait_for "the message asks for the password" message_is "请输入密码"
wait_for "the focus goes to the password" focus_is "password text|密码："
wait_for "the message is announced" announced "请输入密码"

# 验证 with the password: the focus stays on 验证.
type_text demo
key Tab Tab space
wait_for "the printers are refreshed" message_is "打印机刷新成功"
wait_for "the focus stays on 验证" focus_is "push button|验证"
wait_for "the message is announced" announced "打印机刷新成功"

# 确定: the login is saved, every control but 取消 is disabled and 取消 has the focus.
key Tab space
wait_for "the login is saved" message_is "登录成功"
wait_for "the message is announced" announced "登录成功"
wait_for "only 取消 stays usable" tree_reads "filler||||enabled
filler||||enabled
filler||||enabled
label|服务器地址：|||enabled
text|服务器地址：|服务器地址：||
label|认证方式：|||enabled
combo box|用户名密码|认证方式：||
label|用户名：|||enabled
text|用户名：|用户名：||
label|密码：|||enabled
password text|密码：|密码：||
label|打印机：|||enabled
combo box|刷卡输出|打印机：||
notification|登录成功|||enabled
push button|验证|||
push button|确定|||
push button|取消||focused|enabled"

# A second press of 确定 while the exit is pending sends nothing.
sent=$(requests)
read -r x y < <(atspi centre "$app" "push button" "确定")
xdotool mousemove "$x" "$y" click 1
wait_for_exit
((app_status == 0)) || fail "the program ended with status $app_status"
(($(requests) == sent)) || fail "a press after the saved login sent a request"
((sent == 2)) || fail "$sent requests for one 验证 and one 确定"
echo "PASSED"
