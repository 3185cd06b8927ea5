#!/usr/bin/env bash
# Sets up, builds and opens the login window against the demo print server on 127.0.0.1.
#   scripts/run.sh                      open the window on this display
#   scripts/run.sh --screenshot FILE    no display needed: run under Xvfb and save a screenshot
set -euo pipefail
cd "$(dirname "$0")/.."

screenshot=""
if [[ ${1:-} == --screenshot ]]; then
    screenshot=${2:?"--screenshot needs a file name"}
fi

scripts/setup.sh build >/dev/null

port=8080
while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do
    port=$((port + 1))
done
build/tools/vantorix-demo-server --host 127.0.0.1 --port "$port" >build/demo-server.log 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT

# The client keeps its settings in /private/var/spool/VirtualFile; the folder must exist to save.
settings_dir=/private/var/spool
if [[ ! -d $settings_dir ]]; then
    if ((EUID == 0)); then
        mkdir -p "$settings_dir"
    else
        echo "Note: $settings_dir does not exist, so Confirm cannot save the settings."
        echo "      An administrator creates it with: sudo mkdir -p $settings_dir"
    fi
fi

cat <<MSG
Demo print server: http://127.0.0.1:$port (its log: build/demo-server.log)
In the window type:
  服务器地址  127.0.0.1:$port
  用户名      demo
  密码        demo
then press 验证 to see the printers, or 确定 to log in. The MAC and IP modes are accepted for
any workstation; the domain mode needs a home folder whose group is CORP\\Domain Users.
MSG

if [[ -n $screenshot ]]; then
    xvfb-run -a -s "-screen 0 800x500x24" bash -c '
        build/src/app/vantorix-login & app=$!
        sleep 3
        import -window root "$0"
        kill $app' "$screenshot"
    echo "Screenshot saved to $screenshot"
elif [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "There is no display here (DISPLAY is not set), so the window cannot open."
    echo "Run it on a desktop session, or see it under Xvfb with:"
    echo "  scripts/run.sh --screenshot window.png"
    exit 1
else
    build/src/app/vantorix-login
fi
