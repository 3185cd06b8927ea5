#pragma once

#include <string>
#include <string_view>

#include "common/FolderEntry.h"

namespace settingsfile {

// Writes the bytes over the content of the entry's file, for a folder that refuses the rename.
// Only a file the user can trust is written (folderentry::isTrustedFile): anyone else's file, or
// one with a second name elsewhere, could show the settings to its owner. The full new length is
// reserved before the first byte changes, and a write that fails all the same puts the old bytes
// back, so the file ends as it was or holds the new bytes whole, also when the disk or the quota
// is full or the file size limit is below the new length. Returns an empty text on success, else
// the reason.
std::string writeInPlace(const folderentry::Entry& entry, std::string_view bytes);

// Writes the bytes from the start of the file; how many it wrote, with errno set when that is not
// all of them.
size_t writeFromStart(int fd, std::string_view bytes);

}  // namespace settingsfile
