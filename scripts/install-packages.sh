#!/usr/bin/env bash
# Installs the Debian packages named in the given lists (one per line, # for comments) that are not
# installed yet; apt is only consulted when one is missing.
#   scripts/install-packages.sh LIST-FILE...
set -euo pipefail

mapfile -t wanted < <(cat "$@" | grep -v '^#' | sed '/^$/d')
missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ $status == "install ok installed" ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
((EUID == 0)) || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
