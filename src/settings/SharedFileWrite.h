#pragma once

#include <string>
#include <string_view>

namespace settingsfile {

// Replaces the file at path with the bytes, for a file in a folder that many users share, of whom
// one may be hostile. Links are followed as folderentry::locate follows them (only those of the
// user or root); everything else happens relative to the folder that holds the file.
//
// The new content goes to a temporary file in that folder, which is then renamed over the entry,
// so that the file is never seen half written and whatever stood there (another user's file or
// link included) is replaced, never written through. The new file keeps the old one's permission
// bits only when the old one was a file the user can trust (folderentry::isTrustedFile); otherwise
// it gets the user's default ones. Where the folder refuses the rename (a sticky folder, a folder
// the user may not write), a trusted file is written in place instead. A pipe, socket, device or
// folder at the path is left alone, and nothing waits on it. Returns an empty text on success,
// else the reason.
std::string writeSharedFile(const std::string& path, std::string_view bytes);

}  // namespace settingsfile
