#!/usr/bin/env bash
# Runs a command in a private mount namespace under a root of its own: every top-level folder of
# the machine bound into it as it is, but /private/var/spool and /var/spool empty tmpfs folders.
# The program keeps its settings file and endpoint map at those fixed paths, so what runs there
# neither reads nor writes the machine's own, and nothing is made in the machine's own folders
# (most machines have no /private). Needs root (or user namespaces) and a /mnt to build the root on.
# The command sees VANTORIX_PRIVATE_ROOT=inside.
#   scripts/in-private-root.sh <command> [argument...]
set -euo pipefail

if [[ ${VANTORIX_PRIVATE_ROOT:-} != entered ]]; then
    as_root=()
    [[ $(id -u) == 0 ]] || as_root=(--map-root-user)
    VANTORIX_PRIVATE_ROOT=entered exec unshare -m "${as_root[@]}" --propagation private \
        bash "$(realpath "$0")" "$@"
fi

mount -t tmpfs -o mode=755 private-root /mnt
for entry in /*; do
    name=${entry#/}
    if [[ $name == mnt || $name == private ]]; then
        continue
    elif [[ -L $entry ]]; then
        ln -s "$(readlink "$entry")" "/mnt/$name"
    elif [[ -d $entry ]]; then
        mkdir "/mnt/$name"
        mount --rbind "$entry" "/mnt/$name"
    fi
done
mkdir -p /mnt/mnt /mnt/private/var/spool
mount -t tmpfs -o mode=755 private-spool /mnt/var/spool
export VANTORIX_PRIVATE_ROOT=inside
exec chroot /mnt /bin/bash -c 'cd "$1" && shift && exec "$@"' _ "$PWD" "$@"
