#!/usr/bin/env bash
# Installs the release package that scripts/package.sh makes with apt in a freshly made Debian 12
# root file system, as a new workstation gets it, and uses it as its users would:
#   - the root: mmdebstrap minbase (which has adduser) with systemd (whose systemd-tmpfiles a
#     workstation has), from the Debian mirror this machine's apt uses;
#   - the installation makes the settings folder: root:users, mode 2775;
#   - two ordinary users, made by adduser, each log in with 确定 (Confirm) in the installed window,
#     one after the other, under Xvfb, driven with xdotool, against the build's demo print server;
#     the settings file after each is that user's, in the group users, with the login in it;
#   - a purge keeps a folder that holds a settings file, and a purge of a folder left empty takes
#     the folders away;
#   - Debian's own installation test, piuparts, installs and purges the same file in a root of
#     its own and finds nothing left behind or broken.
# Needs root, the network and a few minutes; it is not part of the test command.
#   tests/packaging/install-test.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
((EUID == 0)) || { echo "install-test.sh needs root (mmdebstrap, chroot, mounts)" >&2; exit 1; }

if [[ -z ${INSTALL_TEST_INSIDE:-} ]]; then
    scripts/install-packages.sh scripts/packages-screen.txt scripts/packages-install-test.txt
    # The mounts below vanish with this private mount namespace, however the test ends.
    INSTALL_TEST_INSIDE=1 exec unshare --mount --propagation private "$0" "$@"
fi

work=$(mktemp -d /var/tmp/install-test.XXXXXX)
root=$work/root
failures=0
app="" server=""
xserver=""
cleanup() {
    [[ -n $app ]] && kill "$app" 2>/dev/null
    [[ -n $server ]] && kill "$server" 2>/dev/null
    [[ -n $xserver ]] && kill "$xserver" 2>/dev/null
    umount -R "$root/dev" "$root/proc" "$root/tmp/.X11-unix" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# A failed step ends the test; a failed check is counted and the test goes on.
fail() {
    echo "FAILED: $*" >&2
    [[ -f $work/app.log ]] && { echo "--- program log" >&2; tail -n 30 "$work/app.log" >&2; }
    exit 1
}
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what" >&2
        failures=$((failures + 1))
    fi
}
step() { echo "== $* ($SECONDS s)"; }
in_root() { chroot "$root" "$@"; }

step "building the package with scripts/package.sh"
scripts/package.sh >"$work/package.log" 2>&1 || { cat "$work/package.log" >&2; fail "scripts/package.sh"; }
deb=$(realpath "$(tail -1 "$work/package.log")")
# The release build holds the demo print server as well.
build_dir=$(dirname "$deb")

# The Debian entries of this machine's apt sources, in either of apt's formats.
sources=/etc/apt/sources.list.d/debian.sources
[[ -f $sources ]] || sources=/etc/apt/sources.list
step "making a Debian 12 root (mmdebstrap minbase, $sources)"
mmdebstrap --quiet --variant=minbase --include=systemd bookworm "$root" "$sources"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
mount --rbind /dev "$root/dev"
mount -t proc proc "$root/proc"

step "installing $(basename "$deb") with apt"
cp "$deb" "$root/tmp/"
in_root apt-get update -q >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get update"; }
DEBIAN_FRONTEND=noninteractive in_root apt-get install -y -q "/tmp/$(basename "$deb")" \
    >>"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get install"; }
grep -E '^[0-9]+ upgraded, [0-9]+ newly installed' "$work/apt.log"

# Owners by the root's own names.
mode_of() { in_root stat -c '%A %U:%G' "$1"; }
check "the installation made /private/var/spool root:users, mode 2775 ($(mode_of /private/var/spool))" \
    test "$(mode_of /private/var/spool)" == "drwxrwsr-x root:users"
check "its parents are root's, mode 0755" \
    test "$(mode_of /private) $(mode_of /private/var)" == "drwxr-xr-x root:root drwxr-xr-x root:root"

step "two ordinary users"
for user in alice bob; do
    in_root adduser --quiet --disabled-password --comment "" "$user"
    check "adduser puts $user in the group users" grep -qw users <<<"$(in_root id -nG "$user")"
done

# An X server of the test's own, whose socket the root's programs reach.
exec {display_fd}>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xserver=$!
exec {display_fd}>&-
mkdir -p "$root/tmp/.X11-unix"
# shellcheck source=tests/e2e/driving.sh
source tests/e2e/driving.sh
xserver_ready() { kill -0 "$xserver" 2>/dev/null && [[ -s $work/display ]]; }
wait_for "Xvfb starts" xserver_ready
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
export DISPLAY=":$(head -1 "$work/display")"
server_binary=$build_dir/tools/vantorix-demo-server
: >"$work/server.log"
start_server

# start_app_as USER: the installed program as USER, with a login's umask, its window in $window.
start_app_as() {
    : >"$work/app.log"
    (umask 022 && exec chroot "$root" runuser -u "$1" -- env -i PATH=/usr/bin:/bin HOME="/home/$1" \
        USER="$1" LANG=C.UTF-8 DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb vantorix-login) \
        >>"$work/app.log" 2>&1 &
    app=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --class vantorix-login | head -1) || true
    [[ -n $window ]] || fail "the window of $1 did not show within 60 s"
    xdotool windowfocus --sync "$window"
    wait_for "the window of $1 is drawn" window_drawn
}
# The window ends itself three seconds after a save; a failed save keeps it open.
saved_and_ended() {
    grep -q "save settings fail" "$work/app.log" && return 0
    ! kill -0 "$app" 2>/dev/null
}
settings=/private/var/spool/VirtualFile
settings_value() {
    python3 -c 'import plistlib, sys; print(plistlib.load(open(sys.argv[1], "rb"))["vantorix"][sys.argv[2]])' \
        "$root$settings" "$1" 2>/dev/null
}

# confirm_as USER: USER logs in with 确定 and the file is theirs afterwards.
confirm_as() {
    local user=$1 before
    before=$(in_root stat -c %U "$settings" 2>/dev/null || echo none)
    step "$user logs in with 确定 (the settings file is ${before}'s)"
    start_app_as "$user"
    if [[ $before == none ]]; then
        fill_in
    fi
    key Return    # 确定, the window's default button
    wait_for "the save of $user" saved_and_ended
    if grep -q "save settings fail" "$work/app.log"; then
        check "$user saves: $(sed -n 's/.*save settings fail = //p' "$work/app.log")" false
        stop_app
        return
    fi
    wait "$app" || check "the window of $user ends with status 0" false
    app=""
    check "$user's save made the settings file $user's, in the group users ($(mode_of "$settings"))" \
        test "$(in_root stat -c '%U:%G' "$settings")" == "$user:users"
    check "it holds the login (ServerIp $(settings_value ServerIp), UserName $(settings_value UserName))" \
        test "$(settings_value ServerIp) $(settings_value UserName)" == "$server_address demo"
}
confirm_as alice
# The second user's window shows the first user's login; 确定 saves it as theirs.
confirm_as bob

step "purging with the settings file there"
DEBIAN_FRONTEND=noninteractive in_root apt-get purge -y -q vantorix-login >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get purge"; }
check "the settings file and its folder stay" test -f "$root$settings"
step "installing again, and purging with the folder empty"
rm -f "$root$settings"
DEBIAN_FRONTEND=noninteractive in_root apt-get install -y -q "/tmp/$(basename "$deb")" \
    >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get install"; }
DEBIAN_FRONTEND=noninteractive in_root apt-get purge -y -q vantorix-login >>"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log" >&2; fail "apt-get purge"; }
check "the purge took the empty folders away" test ! -e "$root/private"
check "and left no file of the package" test -z "$(in_root dpkg -L vantorix-login 2>/dev/null)"

step "piuparts: installation and purge in a fresh root of its own"
mmdebstrap --quiet --variant=minbase bookworm "$work/piuparts-base.tgz" "$sources"
# piuparts takes the mirror as an address; the first Debian one of apt's sources, in either format.
mirror=$(sed -n -e 's/^URIs: *\([^ ]*\).*/\1/p' \
    -e 's/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*\) .*/\2/p' "$sources" | head -1)
if piuparts --basetgz="$work/piuparts-base.tgz" --mirror="$mirror main" --distribution=bookworm \
    --no-upgrade-test "$deb" >"$work/piuparts.log" 2>&1; then
    check "piuparts passes" true
else
    tail -n 40 "$work/piuparts.log" >&2
    check "piuparts passes" false
fi

step "done: $failures failed"
((failures == 0))
