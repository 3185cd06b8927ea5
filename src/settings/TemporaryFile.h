#pragma once

#include <optional>
#include <string>

#include "common/FolderEntry.h"

namespace settingsfile {

// The new content of an entry while it is written: a file in the entry's folder, made 0600 so
// that no one else can open it before it has its final mode. Where the folder's file system allows,
// it has no name until it is complete (O_TMPFILE); elsewhere it has a hidden name of its own, which
// it gives up again unless it replaced the entry.
class TemporaryFile {
public:
    // Nothing, with errno set, when no file can be made in the folder.
    static std::optional<TemporaryFile> create(const folderentry::Entry& entry);

    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    int fd() const { return file_.get(); }

    // Renames the complete file over the entry, whatever stands there. Whether it did, with errno
    // set when not.
    bool replaceEntry();

private:
    TemporaryFile(const folderentry::Entry& entry, folderentry::Fd file, std::string name);
    bool giveName();

    const folderentry::Entry* entry_;
    folderentry::Fd file_;
    std::string name_;  // empty while the file has no name
};

// Removes what saves of this user that were killed left in the entry's folder: the user's own
// regular files under the hidden names of TemporaryFile, last changed over a minute ago (a
// younger one may be that of a save still running). Nothing else is touched.
void removeStaleTemporaries(const folderentry::Entry& entry);

}  // namespace settingsfile
