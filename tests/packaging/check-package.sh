#!/usr/bin/env bash
# Builds the Debian package from a built tree and checks what a workstation would get from it:
# the files it installs, a package Debian's checker (lintian) finds no fault with, a valid menu
# entry, a program that answers --help and --version and shows its icon, built with Debian's usual
# hardening, maintainer scripts that make the settings folder, and a Depends line that covers every
# library the program and its HTTP transport module link (by package and minimum version) and the
# platform plugin the window needs.
#   check-package.sh <build-dir> <expected-version> <platform-plugin>
set -euo pipefail
build_dir=$1 version=$2 plugin=$3
package=vantorix-login

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    exit 1
fi
deb=$work/out/${package}_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { ls -R "$work/out" >&2; echo "FAIL: no $deb" >&2; exit 1; }
[[ $(dpkg-deb -f "$deb" Package) == "$package" ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "package version"

# Exactly these files: nothing from the demo server or the tests may slip in.
root=$work/root
dpkg-deb -x "$deb" "$root"
expected="./usr/bin/$package
./usr/lib/tmpfiles.d/$package.conf
./usr/lib/$package/libvantorix-http.so
./usr/share/applications/$package.desktop
./usr/share/doc/$package/administration.md.gz
./usr/share/doc/$package/changelog.gz
./usr/share/doc/$package/copyright
./usr/share/doc/$package/examples/VirtualFile
./usr/share/doc/$package/examples/$package-autostart.desktop
./usr/share/icons/hicolor/scalable/apps/$package.svg
./usr/share/man/man1/$package.1.gz
./usr/share/metainfo/org.example.vantorix_login.metainfo.xml"
actual=$(cd "$root" && find . ! -type d | LC_ALL=C sort)
[[ $actual == "$expected" ]] || fail "package files differ from the expected ones:"$'\n'"$actual"

# No error and no warning from lintian; accepted tags are overridden in the package, each with
# its reason. Info tags are shown (lintian hides them by default) but do not fail, except those
# of the hardening below.
if ! lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1; then
    fail "lintian:"$'\n'"$(grep -v 'running with root privileges' "$work/lintian.log")"
fi
# Debian's usual hardening in the program and its module: lintian's tags for a missing stack
# protector or fortified functions, RELRO, immediate binding and PIE stay away, and the dynamic
# section asks for immediate binding.
if grep ': hardening-' "$work/lintian.log" >"$work/hardening.log"; then
    fail "lintian finds hardening missing:"$'\n'"$(cat "$work/hardening.log")"
fi
for binary in usr/bin/$package usr/lib/$package/libvantorix-http.so; do
    readelf -d "$root/$binary" | grep -qE '\(BIND_NOW\)|\(FLAGS_1\).*\bNOW\b' || fail "$binary lacks BIND_NOW"
    readelf -lW "$root/$binary" | grep -q GNU_RELRO || fail "$binary lacks RELRO"
done
[[ $(readelf -hW "$root/usr/bin/$package" | sed -n 's/^ *Type: *\([A-Z]*\).*/\1/p') == DYN ]] ||
    fail "the program is not position-independent"

# The maintainer scripts that make the settings folder at installation and take it away on purge.
dpkg-deb -e "$deb" "$work/control"
for script in postinst postrm; do
    [[ -x $work/control/$script ]] || fail "no executable $script"
done
[[ $(zcat "$root/usr/share/doc/$package/changelog.gz" | sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p') == "$version" ]] ||
    fail "the changelog's latest entry is not version $version"
[[ $(dpkg-deb -f "$deb" Recommends) == *qt6-wayland* ]] || fail "qt6-wayland is not recommended"

# The packaged program answers --help and --version without a display, and refuses other options
# with status 2 (tests/app has the cases).
program=$root/usr/bin/$package
[[ $(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version) == "$package $version" ]] ||
    fail "--version does not print '$package $version'"
env -u DISPLAY -u WAYLAND_DISPLAY "$program" --help >"$work/help" || fail "--help failed"
grep -q -- '--version' "$work/help" || fail "--help does not list --version"
status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$program" --no-such-option >/dev/null 2>&1 || status=$?
((status == 2)) || fail "an unknown option ends with status $status, not 2"

# On an X server the window carries the icon in the sizes task switchers pick from.
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 800x500x24" bash -c '
    "$0" 2>/dev/null & app=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --class "$(basename "$0")" | head -1)
    [[ -n $window ]] && xprop -id "$window" _NET_WM_ICON | grep -o "Icon ([0-9]* x [0-9]*)"
    kill $app' "$program" >"$work/icon" 2>&1 || true
grep -q 'Icon (128 x 128)' "$work/icon" && grep -q 'Icon (16 x 16)' "$work/icon" ||
    fail "the window has no icon of 16 and 128 pixels (_NET_WM_ICON):"$'\n'"$(cat "$work/icon")"

desktop=$root/usr/share/applications/$package.desktop
desktop-file-validate "$desktop" || fail "desktop entry is not valid"
grep -qx 'Name=.\+' "$desktop" || fail "desktop entry has no English name"
grep -qx 'Name\[zh_CN\]=.\+' "$desktop" || fail "desktop entry has no Chinese name"
[[ -x $root/usr/bin/$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop") ]] || fail "Exec is not the program"
[[ -f $root/usr/share/icons/hicolor/scalable/apps/$(sed -n 's/^Icon=//p' "$desktop").svg ]] ||
    fail "Icon names no installed icon"

# The software centres' entry: valid by AppStream's own checker (without fetching its links), and
# launching the menu entry.
metainfo=$root/usr/share/metainfo/org.example.vantorix_login.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "the AppStream entry is not valid:"$'\n'"$(cat "$work/appstream.log")"
grep -qF "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" "$metainfo" ||
    fail "the AppStream entry does not launch $(basename "$desktop")"
grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"/>" "$metainfo" ||
    fail "the AppStream entry's release is not version $version with its date"

# The examples the administrator's guide tells to copy: an autostart entry that starts the
# program, and is passed over once the program is gone, and a settings file that presets the
# address, locked.
examples=$root/usr/share/doc/$package/examples
desktop-file-validate "$examples/$package-autostart.desktop" || fail "the autostart entry is not valid"
grep -qx "Exec=$package" "$examples/$package-autostart.desktop" || fail "the autostart entry's Exec"
grep -qx "TryExec=$package" "$examples/$package-autostart.desktop" ||
    fail "the autostart entry has no TryExec, so it stays after the program is removed"
python3 -c 'import plistlib, sys
settings = plistlib.load(open(sys.argv[1], "rb"))["vantorix"]
assert settings["ServerIP_Mode"] == "2" and settings["ServerIp"], settings' "$examples/VirtualFile" ||
    fail "the example settings file does not preset a locked address"

# Declared dependencies as "name minimum-version" lines (minimum empty when none is given).
declared=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' |
    sed -E 's/^ *([^ (]+) *(\(>= *([^)]+)\))? *$/\1 \3/')
declares() { grep -q "^$1 " <<<"$declared"; }

# The package dpkg's database names as the owner of a file. ldd reports /lib or /usr/lib
# depending on the search path, and the database may hold either spelling or the link target.
owner_of() {
    local path=$1 real candidate
    real=$(readlink -f "$path")
    for candidate in "$path" "${path#/usr}" "/usr$path" "$real" "${real#/usr}" "/usr$real"; do
        if dpkg-query -S "$candidate" >"$work/owner" 2>/dev/null; then
            sed -n '1s/[:,].*//p' "$work/owner"
            return
        fi
    done
}

# The program loads its HTTP transport at the first request, from its private folder beside bin/.
module=$root/usr/lib/$package/libvantorix-http.so
needed_by() { readelf -d "$1" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'; }
for binary in "$program" "$module"; do
    ldd "$binary" >"$work/ldd"
    for needed in $(needed_by "$binary"); do
        # "name => path", or the path alone for the dynamic loader a library may name.
        path=$(sed -n -e "s|^[[:space:]]*$needed => \(/[^ ]*\).*|\1|p" \
            -e "s|^[[:space:]]*\(/[^ ]*/$needed\) (0x.*|\1|p" "$work/ldd")
        [[ -n $path ]] || { fail "$needed is not found by ldd"; continue; }
        owner=$(owner_of "$path")
        [[ -n $owner ]] || { fail "$path belongs to no package"; continue; }
        declares "$owner" || fail "$needed comes from $owner, which Depends does not name"
    done
done
# The network stack must not be loaded with the window.
! grep -q '^libcurl' <<<"$(needed_by "$program")" || fail "the program links libcurl; only its module may"
grep -q '^libcurl' <<<"$(needed_by "$module")" || fail "the HTTP transport module does not link libcurl"

plugin_owner=$(owner_of "$plugin")
declares "${plugin_owner:-?}" || fail "platform plugin $plugin (${plugin_owner:-no package}) not in Depends"
declares fonts-noto-cjk || fail "the window's Chinese texts need fonts-noto-cjk in Depends"
declares ca-certificates || fail "https addresses need the trust store of ca-certificates in Depends"

# Minimum versions: what the symbols the program uses demand, per Debian's shlibs data.
mkdir -p "$work/shlibs/debian"
printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" \
    >"$work/shlibs/debian/control"
(cd "$work/shlibs" && dpkg-shlibdeps -O "$program" "$module" 2>"$work/shlibdeps.log") >"$work/shlibs.out" ||
    { cat "$work/shlibdeps.log" >&2; fail "dpkg-shlibdeps failed"; }
sed 's/^shlibs:Depends=//' "$work/shlibs.out" | tr ',' '\n' |
    sed -E 's/^ *([^ (]+) *(\(>= *([^)]+)\))? *$/\1 \3/' >"$work/required"
while read -r name minimum; do
    have=$(sed -n "s/^$name //p" <<<"$declared")
    if ! declares "$name"; then
        fail "$name is required but not declared"
    elif [[ -n $minimum ]] && ! { [[ -n $have ]] && dpkg --compare-versions "$have" ge "$minimum"; }; then
        fail "$name must be declared at least (>= $minimum), is '${have:-unversioned}'"
    fi
done <"$work/required"

# Every declared package must be known to apt, so that the package can be installed.
apt-get install -s -q "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt cannot install it"; }

((failures == 0)) || exit 1
echo "$(basename "$deb"): Depends: $(dpkg-deb -f "$deb" Depends)"
