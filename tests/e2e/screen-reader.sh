#!/usr/bin/env bash
# The window with a real screen reader: Orca runs against the program on a private D-Bus and
# accessibility bus, speaking through speech-dispatcher's dummy output. Keys go in with xdotool;
# once Orca has ended, the lines it spoke ("SPEECH OUTPUT" in its debug file) must hold each list's
# choice on focus and on change, each field's text whole, the outcome of the press, and never a
# typed password character.
set -euo pipefail
here=$(dirname "$0")
# shellcheck source=tests/e2e/session-bus.sh
source "$here/session-bus.sh" orca speech-dispatcher -- "$@"
# shellcheck source=tests/e2e/harness.sh
source "$here/harness.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
atspi() { /usr/bin/python3 "$here/atspi.py" "$@"; }
eval "harness_$(declare -f fail)"
fail() {
    [[ -s $work/orca.log ]] && { echo "--- what Orca said"; spoken | tail -n 30; } >&2
    harness_fail "$@"
}
focus_is() { [[ $(atspi tree "$app" | grep "|focused|" | cut -d'|' -f1,2) == "$1" ]]; }
message_is() { [[ $(atspi tree "$app" | grep "^notification|" | cut -d'|' -f2) == "$1" ]]; }

# Orca and speech-dispatcher keep their settings, sockets and logs in the test's folder; the
# dummy output module plays to ALSA's null device.
# So does the accessibility bus, started on demand by this session's D-Bus, instead of the home
# folder that tests running side by side share.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
dbus-update-activation-environment XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_DATA_HOME
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
AudioOutputMethod "alsa"
AudioALSADevice "null"
CONF
# Started here rather than by Orca, so that it is this test's child and ends with it.
speech-dispatcher --run-single --timeout 0 --config-dir "$XDG_CONFIG_HOME/speech-dispatcher" \
    --log-dir "$work" >"$work/speechd.out" 2>&1 &
speech=$!
wait_for "speech-dispatcher listens" test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock"

start_server
start_app
orca --debug-file="$work/orca.log" >"$work/orca.out" 2>&1 &
orca=$!
stop_orca() {
    # Orca writes its debug file out as it ends on a hang-up.
    { kill -HUP "$orca" && wait "$orca"; } 2>/dev/null || true
    { kill "$speech" && wait "$speech"; } 2>/dev/null || true
}
trap 'stop_orca; cleanup' EXIT
orca_listening() {
    kill -0 "$orca" 2>/dev/null || fail "Orca ended: $(tail -5 "$work/orca.out")"
    atspi running orca
}
wait_for "Orca joins the accessibility bus" orca_listening

# What Orca has spoken so far, one utterance a line. Its debug file is written in blocks, so a
# wait for an utterance presses Shift now and then, whose handling fills the file further.
spoken() { sed -n "s/^.*SPEECH OUTPUT: '//p" "$work/orca.log" | sed "s/' *{.*$//; s/'$//"; }
heard=0
nudge=0
said() {
    kill -0 "$orca" 2>/dev/null || fail "Orca ended: $(tail -5 "$work/orca.out")"
    local at
    at=$(spoken | tail -n "+$((heard + 1))" | grep -nF -m1 -- "$1" | cut -d: -f1)
    if [[ -n $at ]]; then
        heard=$((heard + at))
        return 0
    fi
    nudge=$(((nudge + 1) % 10))
    ((nudge)) || key shift
    return 1
}
# until_said TEXT KEY...: presses the keys, then waits until Orca says something holding TEXT.
until_said() {
    local text=$1
    shift
    (($#)) && key "$@"
    wait_for "Orca says \"$text\"" said "$text"
}

until_said "服务器地址： text"
type_text "$server_address"
# Each list tells its choice on focus and each new choice.
until_said "认证方式： combo box" Tab
until_said "用户名密码"
until_said "域名" Down
until_said "用户名密码" Up
until_said "用户名： text" Tab
type_text demo
until_said "密码： password text" Tab
type_text QxjKw
until_said "打印机： combo box" Tab
until_said "刷卡输出"
# The fields' texts are read out whole as the focus comes back to them.
until_said "demo selected" shift+Tab shift+Tab
until_said "$server_address selected" shift+Tab shift+Tab
# 验证 with a wrong password: the outcome is spoken.
until_said "notification 用户名或密码错误" Tab Tab Tab Tab Tab space
stop_orca
trap cleanup EXIT
echo "--- what Orca said"
spoken
# Typing into the password field is heard as masked characters, never as what was typed.
grep -qx "\*" <<<"$(spoken)" || fail "Orca heard no masked character from the password field"
if spoken | grep -E "^[QxjKw] ?$|QxjKw"; then
    fail "Orca spoke the typed password"
fi
echo "PASSED"
