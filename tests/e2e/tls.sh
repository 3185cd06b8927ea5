#!/usr/bin/env bash
# The program talks to the demo server over https, with a throwaway CA trusted only inside the
# test's private root (trust_test_ca binds it over the system's CA bundle there): a trusted
# certificate brings the printers; a self-signed one gives "连接服务器失败", sends the server nothing
# and logs libcurl's reason; Confirm saves the address with https:// and the next start uses TLS
# again; a preset https address in mode 2 sends every press over TLS.
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=tests/e2e/session-bus.sh
source "$here/session-bus.sh" -- "$@"
# shellcheck source=tests/e2e/harness.sh
source "$here/harness.sh"
# shellcheck source=tests/support/test-ca.sh
source "$here/../support/test-ca.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

certificates=$work/certificates
trust_test_ca "$certificates"

# The status line's message, as a screen reader reads it.
atspi() { /usr/bin/python3 "$here/atspi.py" "$@"; }
message_is() { [[ $(atspi tree "$app" | grep "^notification|" | cut -d'|' -f2) == "$1" ]]; }
press() {
    local centre
    centre=$(atspi centre "$app" "push button" "$1") || fail "no button $1"
    # shellcheck disable=SC2086  # "x y"
    xdotool mousemove $centre click 1
}
# start_tls_server CERTIFICATE: the demo server over TLS; $server_address is its https:// address.
start_tls_server() {
    start_server --tls-cert "$certificates/$1.pem" --tls-key "$certificates/$1.key"
    server_address=$(sed -n 's|^listening on ||p' "$work/server.log")
    [[ $server_address == https://127.0.0.1:* ]] || fail "the demo server listens at '$server_address'"
}
stop_server() {
    kill "$server"
    wait "$server" || true
    server=""
}
# Every request the program logged went over https, and there was one.
only_https_sent() {
    ! grep -q "http://[^ ]*/vantorix/" "$work/app.log" &&
        grep -q "https://127.0.0.1:[0-9]*/vantorix/printservice/authbyuserpwd?" "$work/app.log"
}
# saved KEY: the value of KEY in the saved settings.
saved() {
    python3 -c 'import plistlib, sys
print(plistlib.load(open(sys.argv[1], "rb"))["vantorix"][sys.argv[2]])' "$settings" "$1"
}

# The accessibility registry runs before the program starts, so that the program joins it. The
# listener is started as itself, not through the atspi function, so that the pid ended is its own.
/usr/bin/python3 "$here/atspi.py" announcements >"$work/announced" 2>"$work/atspi.log" &
helpers+=($!)
wait_for "the accessibility registry runs" grep -q "^listening$" "$work/announced"

# A self-signed certificate: no reply, and the server's handler never runs.
start_tls_server self-signed
start_app
fill_in
press 验证
wait_for "an untrusted certificate is a failed connection" message_is "连接服务器失败"
logged "https request failed: SSL certificate problem: self-signed certificate" ||
    fail "the log does not name libcurl's reason"
grep -q "pwd=demo" "$work/app.log" && fail "the log shows the password"
(($(requests) == 0)) || fail "the server answered a request over an untrusted certificate"
stop_app
stop_server

# A certificate of the trusted CA: the printers are shown.
start_tls_server server
start_app
fill_in
press 验证
wait_for "Verify over TLS brings the printers" message_is "打印机刷新成功"
logged "name = 二楼黑白打印机" || fail "the printers are not shown"
stop_app

# Confirm over TLS saves the address with its scheme.
start_app
fill_in
press 确定
wait_for "Confirm over TLS logs in" message_is "登录成功"
wait_for_exit
[[ $(saved ServerIp) == "$server_address" ]] ||
    fail "saved ServerIp is '$(saved ServerIp)', not '$server_address'"
(($(requests) == 2)) || fail "$(requests) requests for one 验证 and one 确定"
only_https_sent || fail "a request went out without TLS"

# The next start uses TLS again.
start_app
press 验证
wait_for "the saved https address brings the printers" message_is "打印机刷新成功"
(($(requests) == 3)) || fail "the next start's 验证 did not reach the server"
only_https_sent || fail "the next start sent a request without TLS"
stop_app

# The administrator's preset https address, read-only (mode 2): every press goes over TLS.
python3 - "$settings" <<'PY'
import plistlib, sys
with open(sys.argv[1], "rb") as f:
    root = plistlib.load(f)
root["vantorix"]["ServerIP_Mode"] = "2"
with open(sys.argv[1], "wb") as f:
    plistlib.dump(root, f)
PY
start_app
press 验证
wait_for "the preset address brings the printers" message_is "打印机刷新成功"
press 确定
wait_for "the preset address logs in" message_is "登录成功"
wait_for_exit
(($(requests) == 5)) || fail "$(requests) requests after two more presses, not 5"
only_https_sent || fail "a press with the preset address went out without TLS"
[[ $(saved ServerIP_Mode) == 2 && $(saved ServerIp) == "$server_address" ]] ||
    fail "the preset is not kept: mode $(saved ServerIP_Mode), address $(saved ServerIp)"
echo "PASSED"
