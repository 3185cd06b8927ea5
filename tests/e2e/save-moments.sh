#!/usr/bin/env bash
# The moments of a save, through the real program run by an ordinary user (nobody, umask 022):
# 1. In a sticky folder where the user keeps a private 0600 settings file, another user opens
#    each new entry of the folder the moment it shows. Over several logins, none opens.
# 2. The user's save must write root's 0666 preset in place (root's folder refuses new files), and
#    the disk is full. Confirm shows the failure and keeps the window open; the preset stays
#    byte for byte, and nothing else is left in the folder.
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "$0")/harness.sh"

attacker=65533
here=$(dirname "$(realpath "$0")")
command -v setpriv >/dev/null || skip "setpriv is not installed"
[[ -x /usr/bin/python3 ]] || skip "python3 is not installed"

start_server
run_as_nobody 022
folder=$(dirname "$settings")
saved() { logged "SaveData = "; }
confirm_and_exit() {
    key Return
    wait_for "the login is confirmed" saved
    wait_for_exit
    ((app_status == 0)) || fail "the login ended with status $app_status"
    if logged "save settings fail"; then fail "the save failed"; fi
}

# 1. The first login makes the user's file, which the user then keeps private.
chmod 1777 "$folder"
start_app
fill_in
confirm_and_exit
[[ $(stat -c %U "$settings") == nobody ]] || fail "the first save is not the user's file"
chmod 600 "$settings"

setpriv --reuid="$attacker" --regid="$attacker" --clear-groups \
    /usr/bin/python3 "$here/open-new-entries.py" "$folder" >"$work/watch.log" 2>&1 &
watcher=$!
helpers+=("$watcher")
wait_for "the other user watches" grep -q "^watching" "$work/watch.log"
logins=4
for ((login = 1; login <= logins; ++login)); do
    start_app
    confirm_and_exit
done
kill "$watcher"
wait "$watcher" 2>/dev/null || true
# Each save shows at least its final name to the watcher.
(($(grep -c -e "^opened " -e "^seen " -e "^gone " "$work/watch.log") >= logins)) ||
    fail "the watcher saw fewer entries than saves: $(cat "$work/watch.log")"
grep "^opened " "$work/watch.log" && fail "the other user opened an entry while the user saved"
grep -e "^seen " "$work/watch.log" | grep -v " 0o600$" &&
    fail "an entry had a wider mode than the user's 0600 file"
[[ $(stat -c '%U %a' "$settings") == "nobody 600" ]] ||
    fail "the settings file is not the user's 0600 file: $(stat -c '%U %a' "$settings")"
entries() { find "$folder" -mindepth 1 -printf '%f\n' | sort | tr '\n' ' '; }
[[ $(entries) == "VirtualFile " ]] || fail "the saves left more: $(entries)"

# 2. Root's preset on a small disk: the address locked, the user's login and password filled in,
# and other programs' keys that make it just under a page long; the user's settings make it longer.
password=$(sed -n '/<key>PassWord<\/key>/{n;s/.*<string>\(.*\)<\/string>.*/\1/p}' "$settings")
[[ -n $password ]] || fail "no saved password in $(cat "$settings")"
mount -t tmpfs -o size=64k,mode=755 small-spool "$folder"
{
    echo '<?xml version="1.0" encoding="UTF-8"?>'
    echo "<plist version=\"1.0\"><dict><key>OtherTool</key><string>$(printf 'p%.0s' {1..3500})</string>"
    echo '<key>vantorix</key><dict><key>ServerIP_Mode</key><string>2</string>'
    echo "<key>ServerIp</key><string>$server_address</string><key>UserName</key><string>demo</string>"
    echo "<key>PassWord</key><string>$password</string></dict></dict></plist>"
} >"$settings"
(($(stat -c %s "$settings") < 4096)) || fail "the preset is longer than a page"
chmod 666 "$settings"
cp "$settings" "$work/preset"
dd if=/dev/zero of="$folder/filler" bs=4k 2>/dev/null || true
start_app
key Return
wait_for "the save fails" logged "save settings fail = "
app_running || fail "the window closed after a failed save"
stop_app
cmp "$work/preset" "$settings" || fail "the preset changed: $(head -c 300 "$settings")"
[[ $(entries) == "VirtualFile filler " ]] ||
    fail "the folder holds more than the preset: $(entries)"
echo "PASSED"
