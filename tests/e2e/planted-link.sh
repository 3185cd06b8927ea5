#!/usr/bin/env bash
# Another user of the workstation plants a link at the settings path of a sticky folder, pointing
# at a file of the user who logs in next. Confirm never writes through it: as root it replaces the
# link with the settings file and ends as after any login; as an ordinary user, whom the sticky
# folder does not let replace the link, it shows the failure and keeps the window open. Either
# way the link's target stays as it was.
# shellcheck source=tests/e2e/harness.sh
source "$(dirname "$0")/harness.sh"

attacker=65533
command -v setpriv >/dev/null || skip "setpriv is not installed"
start_server
chmod 1777 /private/var/spool
# The victim's file, beside the settings folder, where every user can reach it.
chmod 755 "$work"
target=$work/victim-file

# plant OWNER: a fresh victim file of OWNER and the attacker's link to it at the settings path.
plant() {
    rm -f "$settings"
    echo "the victim's own file" >"$target"
    chown "$1" "$target"
    chmod 600 "$target"
    setpriv --reuid="$attacker" --regid="$attacker" --clear-groups ln -s "$target" "$settings"
    [[ -L $settings ]] || fail "the attacker could not plant the link"
}
target_unchanged() {
    [[ $(cat "$target") == "the victim's own file" && $(stat -c %a "$target") == 600 ]] ||
        fail "the link's target was changed: $(stat -c '%U %a' "$target"), $(head -c 200 "$target")"
}
saved() { logged "SaveData = "; }

# Root may replace anyone's entry: the link gives way to a regular file of root's.
plant root
start_app
fill_in
key Return
wait_for "the login is confirmed" saved
wait_for_exit
((app_status == 0)) || fail "root's login ended with status $app_status"
logged "save settings fail" && fail "root's save failed"
target_unchanged
[[ -f $settings && ! -L $settings && $(stat -c %U "$settings") == root ]] ||
    fail "the settings path is not root's regular file: $(stat -c '%F %U' "$settings")"

# nobody may not replace the attacker's link in the sticky folder, and does not write through it.
plant nobody
run_as_nobody
start_app
fill_in
key Return
wait_for "the save fails" logged "save settings fail = "
app_running || fail "the window closed after a failed save"
stop_app
target_unchanged
[[ -L $settings ]] || fail "the attacker's link was replaced by nobody"
echo "PASSED"
