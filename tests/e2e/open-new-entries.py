#!/usr/bin/env python3
"""Watches a folder as another user would and opens each new entry for reading the moment it
shows. Prints "watching" once it watches, then a line per entry: "opened NAME MODE" when it could
open it, "seen NAME MODE" when it could only look at it, "gone NAME" when it was gone already.
Runs until it is ended.
   open-new-entries.py FOLDER"""
import ctypes
import os
import select
import struct
import sys

IN_CREATE = 0x100
IN_MOVED_TO = 0x80
EVENT = struct.Struct("iIII")

folder = sys.argv[1]
libc = ctypes.CDLL(None, use_errno=True)
watch = libc.inotify_init1(os.O_CLOEXEC)
if watch < 0 or libc.inotify_add_watch(watch, folder.encode(), IN_CREATE | IN_MOVED_TO) < 0:
    sys.exit(f"cannot watch {folder}: {os.strerror(ctypes.get_errno())}")
at = os.open(folder, os.O_PATH | os.O_DIRECTORY)
print("watching", flush=True)
while True:
    select.select([watch], [], [])
    events = os.read(watch, 65536)
    offset = 0
    while offset < len(events):
        _, _, _, length = EVENT.unpack_from(events, offset)
        name = events[offset + EVENT.size:offset + EVENT.size + length].rstrip(b"\0").decode()
        offset += EVENT.size + length
        try:
            opened = os.open(name, os.O_RDONLY | os.O_NONBLOCK | os.O_NOFOLLOW, dir_fd=at)
            print("opened", name, oct(os.fstat(opened).st_mode & 0o7777), flush=True)
            os.close(opened)
        except OSError:
            try:
                info = os.stat(name, dir_fd=at, follow_symlinks=False)
                print("seen", name, oct(info.st_mode & 0o7777), flush=True)
            except OSError:
                print("gone", name, flush=True)
