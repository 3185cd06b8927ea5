#pragma once

#include <string>
#include <string_view>

namespace settingsfile {

// Replaces the file at path with the bytes, for a file in a folder that many users share. The new
// content goes to a temporary file in the same folder, which is then renamed over the old one
// with its permission bits, so that the file is never seen half written. Where that is refused for
// permissions (a folder the user may not write; a sticky folder and a file of another user) but
// the file itself is writable, the file is written in place. Only a regular file is written: a
// pipe, socket, device or folder at the path is left alone, and nothing waits on it. Returns an
// empty text on success, else the reason.
std::string writeSharedFile(const std::string& path, std::string_view bytes);

}  // namespace settingsfile
