#!/usr/bin/env bash
# Installs the Debian packages named in the given lists (one per line, # for comments) that are not
# installed yet; apt is only consulted when one is missing. With --check it installs nothing: it
# names the missing packages and fails when there are any.
#   scripts/install-packages.sh [--check] LIST-FILE...
set -euo pipefail
check=false
if [[ ${1:-} == --check ]]; then
    check=true
    shift
fi

mapfile -t wanted < <(cat "$@" | grep -v '^#' | sed '/^$/d')
missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0
if $check; then
    echo "Missing packages: ${missing[*]} (scripts/test.sh or scripts/run.sh installs them)" >&2
    exit 1
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
((EUID == 0)) || sudo_cmd=(sudo)
# Another install running at the same time (a second build folder's setup) is waited for.
wait_for_lock=(-o DPkg::Lock::Timeout=600)
"${sudo_cmd[@]}" apt-get "${wait_for_lock[@]}" update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get "${wait_for_lock[@]}" install -y -q \
    --no-install-recommends "${missing[@]}"
