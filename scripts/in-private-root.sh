#!/usr/bin/env bash
# Runs a command in a private mount namespace under a root of its own: every top-level folder of
# the machine bound into it as it is, but /private/var/spool and /var/spool empty tmpfs folders.
# The program keeps its settings file and endpoint map at those fixed paths, so what runs there
# neither reads nor writes the machine's own, and nothing is made in the machine's own folders
# (most machines have no /private). Needs root (or user namespaces) and a /mnt to build the root on.
# The command sees VANTORIX_PRIVATE_ROOT=inside.
#   scripts/in-private-root.sh <command> [argument...]
#   scripts/in-private-root.sh --check     why no private root can be made here (cause and fix);
#                                          fails when one cannot, says nothing when one can
set -euo pipefail

as_root=()
[[ $(id -u) == 0 ]] || as_root=(--map-root-user)

# Inside a chroot the root is a folder of a larger mount, not a mount point, and a mount
# namespace's propagation can only be changed on a mount point. A namespace that leaves it
# unchanged is just as private when that enclosing mount passes no mounts on: a folder bound onto
# itself there shows whether it does ("shared:" in its propagation) and is taken away at once,
# taking any copy of it on the other side with it.
root_is_folder_of_shared_mount() {
    # shellcheck disable=SC2016  # the snippet's own variables
    unshare -m --propagation unchanged bash -c \
        'mount --bind / / && trap "umount /" EXIT && awk '\''$5 == "/"'\'' /proc/self/mountinfo |
            tail -1' | grep -q ' shared:'
}

obstacle() {
    local error
    if [[ ! -r /proc/self/mountinfo ]]; then
        echo "no /proc here: mount it (inside a chroot: mount -t proc proc <root>/proc before entering)"
    elif [[ ! -d /mnt ]]; then
        echo "no /mnt to build the private root on"
    elif mountpoint -q /; then
        error=$(unshare -m "${as_root[@]}" --propagation private true 2>&1) ||
            echo "no private mount namespace here (needs root, or user namespaces): $error"
    elif [[ $(id -u) != 0 ]]; then
        echo "the root here is not a mount point (a chroot), where only root can make a private" \
            "mount namespace"
    elif ! error=$(unshare -m --propagation unchanged true 2>&1); then
        echo "no private mount namespace here: $error"
    elif root_is_folder_of_shared_mount; then
        echo "the root here is a folder of a shared mount, not a mount point of its own (a chroot):" \
            "every mount the private root needs would show outside it. Make the folder a mount" \
            "point before entering it: mount --rbind <root> <root>"
    fi
}

if [[ ${1:-} == --check ]]; then
    reason=$(obstacle)
    [[ -z $reason ]] || { echo "$reason"; exit 1; }
    exit 0
fi

if [[ ${VANTORIX_PRIVATE_ROOT:-} != entered ]]; then
    reason=$(obstacle)
    [[ -z $reason ]] || { echo "cannot make a private root: $reason" >&2; exit 1; }
    propagation=private
    mountpoint -q / || propagation=unchanged    # a chroot, as obstacle found
    VANTORIX_PRIVATE_ROOT=entered exec unshare -m "${as_root[@]}" --propagation "$propagation" \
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
