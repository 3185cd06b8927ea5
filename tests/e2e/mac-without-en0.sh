#!/usr/bin/env bash
# A workstation without "en0", as Linux names its interfaces: the MAC mode shows the MAC address of
# the interface that carries the default route, and Verify and Confirm send it; Confirm saves it.
# The program and the demo server run in a network namespace of the test's own, with the loopback,
# a bridge as container engines make one (first in index order, so it would win if the default
# route were not consulted) and eth0, which carries the default route. Nothing leaves the loopback.
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "$0")/harness.sh"

unshare --net true 2>/dev/null || skip "cannot make a network namespace here"
unshare --net sleep infinity &
holder=$!
helpers+=("$holder")
own_namespace() {
    kill -0 "$holder" 2>/dev/null || fail "the process holding the network namespace ended"
    local namespace
    namespace=$(readlink "/proc/$holder/ns/net") &&
        [[ $namespace != "$(readlink /proc/self/ns/net)" ]]
}
wait_for "the network namespace is made" own_namespace
in_namespace() { nsenter --net="/proc/$holder/ns/net" -- "$@"; }

mac=00:0A:FF:10:3C:09
in_namespace ip link set lo up
in_namespace ip link add docker0 type bridge
in_namespace ip link set docker0 address 02:42:c6:33:64:01
in_namespace ip addr add 198.51.100.1/24 dev docker0
in_namespace ip link set docker0 up
in_namespace ip link add eth0 type veth peer name peer-eth0
in_namespace ip link set eth0 address "$mac"
in_namespace ip addr add 192.0.2.9/24 dev eth0
in_namespace ip link set eth0 up
in_namespace ip route add default via 192.0.2.1 dev eth0

# The program and the server start in the namespace under their own process ids (nsenter replaces
# itself with them), so that driving.sh finds the window by the program's id and stops both.
in_namespace_program() {
    printf '#!/bin/bash\nexec nsenter --net=/proc/%d/ns/net -- %q "$@"\n' "$holder" "$2" >"$1"
    chmod +x "$1"
}
in_namespace_program "$work/program" "$app_binary"
in_namespace_program "$work/server" "$server_binary"
app_binary=$work/program
server_binary=$work/server

# A server that knows this one MAC address only.
cat >"$work/accounts.json" <<EOF
{"accounts": [{"user": "demo", "password": "demo"}], "domains": ["CORP"],
 "macAddresses": ["$mac"], "printers": [{"id": "P-1001", "name": "一楼彩色打印机"}]}
EOF
start_server --data "$work/accounts.json"
start_app
type_text "$server_address"
key Tab         # the mode list
key Down Down   # 用户名密码, 域名, Mac地址
wait_for "the MAC mode probes the interfaces" \
    logged "no en0: MAC address of eth0, the interface of the default route"

# The user field is read-only now and the password field disabled: the user field, the printer
# list, then Verify, then Confirm.
key Tab Tab Tab space    # Verify
wait_for "Verify is accepted" grep -q "authByMac.* -> accepted" "$work/server.log"
key Tab space        # Confirm
wait_for "Confirm saves" logged "SaveData = "
wait_for_exit
((app_status == 0)) || fail "the program ended with status $app_status"

sent=$(grep -o "authByMac?[^ ]*" "$work/server.log" | sed 's/%3A/:/gi')
[[ $sent == "authByMac?mac=$mac"$'\n'"authByMac?mac=$mac" ]] ||
    fail "Verify and Confirm did not both send the MAC address of eth0: $sent"
python3 - "$settings" "$mac" <<'PY' || fail "the saved user field and MAC are not eth0's MAC address"
import plistlib, sys
with open(sys.argv[1], "rb") as f:
    saved = plistlib.load(f)["vantorix"]
print("saved:", saved.get("AuthMode"), saved.get("UserName"), saved.get("MAC"))
mac = sys.argv[2]
sys.exit(saved.get("AuthMode") != "Mac地址" or saved.get("UserName") != mac or saved.get("MAC") != mac)
PY
echo "PASSED"
