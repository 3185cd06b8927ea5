#!/usr/bin/env bash
# Sets up, builds and opens the login window against the demo print server on 127.0.0.1.
#   scripts/run.sh                      open the window on this display
#   scripts/run.sh --screenshot FILE    no display needed: run under Xvfb and save a screenshot
# Builds only the program and the demo server, in build-run.
set -euo pipefail

screenshot=""
if [[ ${1:-} == --screenshot ]]; then
    # Relative to the folder the script is called from.
    screenshot=$(realpath -m -- "${2:?"--screenshot needs a file name"}")
    [[ -d $(dirname "$screenshot") ]] || { echo "No folder $(dirname "$screenshot") for $2" >&2; exit 1; }
elif (($#)); then
    sed -n '2,4s/^# \{0,1\}//p' "$0" >&2
    exit 2
elif [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "There is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window" >&2
    echo "cannot open. Run this on a desktop session, or see the window under Xvfb with:" >&2
    echo "  bash $0 --screenshot window.png" >&2
    exit 1
fi
cd "$(dirname "$0")/.."

build_dir=build-run
# Release: compiles in about three quarters of the processor time of the default RelWithDebInfo
# (no debug information), and the release package's build (scripts/package.sh) has the same
# flags, so it reuses most of its objects from the compiler cache.
[[ -z $screenshot ]] || scripts/install-packages.sh scripts/packages-screen.txt
scripts/setup.sh "$build_dir" -DCMAKE_BUILD_TYPE=Release -DVANTORIX_TESTS=OFF

# The server picks a free port itself (--port 0) and names it on its first line.
server_log=$build_dir/demo-server.log
"$build_dir/tools/vantorix-demo-server" --host 127.0.0.1 --port 0 >"$server_log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
port=
for ((tries = 100; tries; tries--)); do
    port=$(sed -n 's|^listening on http://127\.0\.0\.1:||p' "$server_log")
    [[ -n $port ]] && break
    kill -0 "$server" 2>/dev/null || { cat "$server_log" >&2; exit 1; }
    sleep 0.1
done
[[ -n $port ]] || { echo "The demo server did not start listening; its log: $server_log" >&2; exit 1; }

# The client keeps its settings in /private/var/spool/VirtualFile; the folder must exist to save.
# It is made as the package makes it: from the package's own tmpfiles.d entry, or where
# systemd-tmpfiles is missing (a minimal system, a container) with install, as its postinst does.
settings_dir=/private/var/spool
if [[ ! -d $settings_dir ]]; then
    if command -v systemd-tmpfiles >/dev/null; then
        make_folder=(systemd-tmpfiles --create "$PWD/packaging/settings-folder/vantorix-login.conf")
    else
        make_folder=(install -d -m 2775 -o root -g users "$settings_dir")
    fi
    if ((EUID == 0)); then
        "${make_folder[@]}"
        echo "Made the settings folder $settings_dir as the package does: owner root, group users,"
        echo "mode 2775, so that every member of users can save (docs/administration.md)."
    else
        as_root="sudo "
        command -v sudo >/dev/null || as_root="su -c "
        [[ $as_root == sudo* ]] || make_folder=("'${make_folder[*]}'")
        echo "Note: $settings_dir does not exist, so Confirm cannot save the settings. An"
        echo "      administrator makes it as the package does with:"
        echo "      $as_root${make_folder[*]}"
    fi
fi

cat <<MSG
Demo print server: http://127.0.0.1:$port (its log: $build_dir/demo-server.log)
In the window type:
  服务器地址  127.0.0.1:$port
  用户名      demo
  密码        demo
then press 验证 to see the printers, or 确定 to log in. The MAC and IP modes are accepted for
any workstation; the domain mode needs a home folder whose group is CORP\\Domain Users.
The client's log follows (standard error); "read file fail" at a first start only means that
there are no saved settings yet.
MSG

if [[ -n $screenshot ]]; then
    # shellcheck disable=SC2016  # the variables are the snippet's own
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 800x500x24" bash -c '
        "$1" & app=$!
        window=$(timeout 60 xdotool search --sync --onlyvisible --pid $app --class vantorix-login |
            head -1) || true
        if [[ -z $window ]]; then
            echo "The window did not show within 60 s, so there is no screenshot." >&2
            kill $app 2>/dev/null
            exit 1
        fi
        # Drawn once it shows more than one colour and two pictures in a row are the same.
        next=$(mktemp --suffix .png)
        for ((tries = 200; tries; tries--)); do
            import -window "$window" "$0"
            if (($(identify -format %k "$0") > 1)); then
                import -window "$window" "$next"
                [[ $(compare -metric AE "$0" "$next" null: 2>&1) == 0 ]] && break
            fi
            sleep 0.1
        done
        rm -f "$next"
        ((tries)) || { echo "The window was not drawn within 20 s." >&2; kill $app; exit 1; }
        kill $app' "$screenshot" "$build_dir/src/app/vantorix-login"
    echo "Screenshot saved to $screenshot"
else
    "$build_dir/src/app/vantorix-login"
fi
