#include "settings/SharedFileWrite.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "common/FolderEntry.h"

namespace settingsfile {
namespace {

using folderentry::Entry;
using folderentry::Fd;

constexpr const char* kNotARegularFile = "the settings file is not a regular file";

// Enough tries to pass the leftovers of saves that were killed.
constexpr int kTemporaryNameTries = 100;

std::string reason(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t wrote =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (wrote < 0 && errno != EINTR) {
            return false;
        }
        if (wrote > 0) {
            done += static_cast<size_t>(wrote);
        }
    }
    return true;
}

// A new empty file beside the entry under a hidden name of its own. It is made with 0666, so that
// the kernel applies the user's umask (and a default ACL of the folder), never asking the process.
Fd createTemporary(const Entry& entry, std::string& name) {
    for (int i = 0; i < kTemporaryNameTries; ++i) {
        unsigned long long tag = 0;
        if (::getrandom(&tag, sizeof tag, 0) != sizeof tag) {
            return Fd();
        }
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%016llx", tag);
        name = "." + entry.name + suffix;
        Fd file(::openat(entry.folder.get(), name.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (file || errno != EEXIST) {
            return file;
        }
    }
    return Fd();
}

// Makes the rename itself last through a crash, where the folder can be opened for that.
void syncFolder(const Entry& entry) {
    const Fd folder(::openat(entry.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder) {
        ::fsync(folder.get());
    }
}

struct Outcome {
    std::string failure;
    bool refused = false;  // the folder's permissions forbid replacing the entry
};

// A complete new file, flushed and then renamed over the entry.
Outcome replaceByRename(const Entry& entry, std::string_view bytes, std::optional<mode_t> mode) {
    std::string temporary;
    const Fd file = createTemporary(entry, temporary);
    if (!file) {
        const bool refused = errno == EACCES || errno == EPERM;
        return {reason("cannot create a file in the settings folder"), refused};
    }
    if ((mode && ::fchmod(file.get(), *mode) != 0) || !writeAll(file.get(), bytes) ||
        ::fsync(file.get()) != 0) {
        Outcome outcome{reason("cannot write the new settings file")};
        ::unlinkat(entry.folder.get(), temporary.c_str(), 0);
        return outcome;
    }
    if (::renameat(entry.folder.get(), temporary.c_str(), entry.folder.get(), entry.name.c_str()) !=
        0) {
        // Read before the reason is built, which may change errno.
        const bool refused = errno == EACCES || errno == EPERM;
        Outcome outcome{reason("cannot replace the settings file"), refused};
        ::unlinkat(entry.folder.get(), temporary.c_str(), 0);
        return outcome;
    }
    syncFolder(entry);
    return {};
}

// Writes the bytes over the file's content and cuts it to their length, when the file is one the
// user can trust: anyone else's file, or one with a second name elsewhere, could show the settings
// to its owner.
std::string writeInPlace(const Entry& entry, std::string_view bytes) {
    const Fd file(::openat(entry.folder.get(), entry.name.c_str(),
                           O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file) {
        return errno == ELOOP ? "the settings file is a link of another user"
                              : reason("cannot open the settings file");
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return kNotARegularFile;
    }
    if (!folderentry::isTrustedFile(info)) {
        return "the settings file belongs to another user or has other names";
    }
    if (!writeAll(file.get(), bytes) ||
        ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0 ||
        ::fsync(file.get()) != 0) {
        return reason("cannot write the settings file");
    }
    return {};
}

}  // namespace

std::string writeSharedFile(const std::string& path, std::string_view bytes) {
    const auto entry = folderentry::locate(path);
    if (!entry) {
        return reason("cannot open the settings folder");
    }
    struct stat old {};
    const bool exists =
        ::fstatat(entry->folder.get(), entry->name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    // A link that is still here is another user's, and is replaced like their file.
    if (exists && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) {
        return kNotARegularFile;
    }
    std::optional<mode_t> mode;
    if (exists && folderentry::isTrustedFile(old)) {
        mode = old.st_mode & 0777;
    }
    const Outcome renamed = replaceByRename(*entry, bytes, mode);
    if (!renamed.refused) {
        return renamed.failure;
    }
    const std::string inPlace = writeInPlace(*entry, bytes);
    return inPlace.empty() ? inPlace : renamed.failure + "; " + inPlace;
}

}  // namespace settingsfile
