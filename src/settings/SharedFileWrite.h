#pragma once

#include <string>
#include <string_view>

namespace settingsfile {

// Replaces the file at path with the bytes, for a file in a folder that many users share, of whom
// one may be hostile. Links are followed as folderentry::locate follows them (only those of the
// user or root, in the folders on the way as at the last name); everything else happens relative
// to the folder that holds the file.
//
// The new content goes to a TemporaryFile in that folder, which no one else can open while it is
// written; it then gets its final mode (giveFinalMode: the old file's bits when the old file was
// one the user can trust, else 0666 without the umask, never a folder's default ACL's) and only
// then is renamed over the entry, so that the file is never seen half written and whatever stood
// there (another user's file or link included) is replaced, never written through. Where the
// folder refuses the rename (a sticky folder, a folder the user may not write), a trusted file is
// written in place instead (writeInPlace). A pipe, socket, device or folder at the path is left
// alone, and nothing waits on it. No temporary file outlives a save that fails, and each save
// removes the user's own ones that killed saves left. A write beyond the file size limit fails
// instead of ending the process. Returns an empty text on success, else the reason.
[[nodiscard]] std::string writeSharedFile(const std::string& path, std::string_view bytes);

}  // namespace settingsfile
