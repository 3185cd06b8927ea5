#!/usr/bin/env bash
# The program on a Wayland session without input devices, as kiosks, automation and assistive
# tools run it: weston's headless backend gives no seat, so no keyboard and no input method. The
# server address is set and 验证 pressed through the accessibility interface; the press ends any
# editing, is answered, and the program keeps running.
set -euo pipefail
here=$(dirname "$0")
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    { echo "SKIPPED: Qt's Wayland platform is not installed (scripts/setup.sh installs it)"; exit 77; }
# shellcheck source=tests/e2e/session-bus.sh
source "$here/session-bus.sh" weston -- "$@"
# shellcheck source=tests/e2e/harness.sh
source "$here/harness.sh"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
atspi() { /usr/bin/python3 "$here/atspi.py" "$@"; }
message_is() { [[ $(atspi tree "$app" | grep "^notification|" | cut -d'|' -f2) == "$1" ]]; }
# Read whole before it is searched: grep -q ends at the first match, and a reader still writing
# would then fail the pipeline.
in_tree() { grep -qF "push button|验证|" <<<"$(atspi tree "$app" 2>/dev/null)"; }

# A compositor of this test's own, with its runtime folder and configuration in the test's folder.
# The accessibility bus, started on demand by this session's D-Bus, keeps its socket there too
# instead of in the home folder that tests running side by side share.
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config
mkdir -m 700 "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
dbus-update-activation-environment XDG_RUNTIME_DIR XDG_CONFIG_HOME
weston --backend=headless-backend.so --socket=vantorix-e2e --idle-time=0 >"$work/weston.log" 2>&1 &
compositor=$!
helpers+=("$compositor")
compositor_listening() {
    kill -0 "$compositor" 2>/dev/null || fail "weston ended: $(tail -5 "$work/weston.log")"
    [[ -S $XDG_RUNTIME_DIR/vantorix-e2e ]]
}
wait_for "weston listens" compositor_listening
export WAYLAND_DISPLAY=vantorix-e2e QT_QPA_PLATFORM=wayland
unset DISPLAY

start_server
# The accessibility registry runs before the program starts, so that the program joins it.
atspi running vantorix-login >/dev/null || true
"$app_binary" >"$work/app.log" 2>&1 &
app=$!
wait_for "the window is in the accessibility tree" in_tree

atspi set-text "$app" text "服务器地址：" "$server_address"
atspi press "$app" "push button" "验证"
wait_for "the press is answered" message_is "请输入用户名"
app_running || fail "the program ended"
echo "PASSED"
