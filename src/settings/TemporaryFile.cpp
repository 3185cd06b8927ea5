/*
 * Makes the file that writeSharedFile fills and then renames over the settings entry. When
 * /proc/self/fd is reachable, create first tries an unnamed O_TMPFILE file in the entry's folder.
 * Otherwise it makes a 0600 file under a random hidden name. replaceEntry names an unnamed file
 * through linkat on its /proc path, then renames it over the entry. The destructor unlinks any
 * name still held, and removeStaleTemporaries clears names left by killed saves. Each
 * TemporaryFile keeps a pointer to its Entry, which must outlive it.
 */
#include "settings/TemporaryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <utility>

namespace settingsfile {
namespace {

using folderentry::Entry;
using folderentry::Fd;

// Enough tries to pass the leftovers of saves that were killed.
constexpr int kNameTries = 100;
// snprintf pads the 64-bit tag to exactly this many digits, e.g. 0x2a becomes "000000000000002a",
// which isTemporaryName checks by length.
constexpr int kRandomDigits = 16;
constexpr time_t kStaleAfterSeconds = 60;

// The hidden name of a temporary file of the entry: "." name "." and 16 hexadecimal digits.
std::string prefixOf(const Entry& entry) {
    // For an entry "settings.plist" a temporary is ".settings.plist." plus the digits.
    return "." + entry.name + ".";
}

std::optional<std::string> randomName(const Entry& entry) {
    unsigned long long tag = 0;
    // A short read counts as failure, and no name is made from a partly filled tag.
    if (::getrandom(&tag, sizeof tag, 0) != sizeof tag) {
        return std::nullopt;
    }
    char digits[kRandomDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", tag);
    return prefixOf(entry) + digits;
}

bool isTemporaryName(const Entry& entry, const std::string& name) {
    const std::string prefix = prefixOf(entry);
    if (name.size() != prefix.size() + kRandomDigits ||
        name.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    // Only lowercase hex digits, as %llx writes them, mark a temporary, so another file that
    // merely shares the prefix is never removed.
    return name.find_first_not_of("0123456789abcdef", prefix.size()) == std::string::npos;
}

// Links to an open file by name need /proc, unless the process may link any open file.
bool canNameUnnamedFiles() {
    // An unnamed file can only be named through its /proc path, so without /proc it would never
    // reach the entry.
    return ::access("/proc/self/fd", X_OK) == 0;
}

// Whether the file system refuses files without a name (or the kernel knows no such files).
bool unnamedRefused(int error) {
    // These errors fall back to a named file; any other openat failure ends create with errno set.
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

}  // namespace

TemporaryFile::TemporaryFile(const Entry& entry, Fd file, std::string name)
    : entry_(&entry), file_(std::move(file)), name_(std::move(name)) {}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : entry_(other.entry_), file_(std::move(other.file_)), name_(std::exchange(other.name_, {})) {}

TemporaryFile::~TemporaryFile() {
    if (!name_.empty()) {
        // errno is kept so that a caller reporting the failure that led here still sees its cause.
        const int error = errno;
        ::unlinkat(entry_->folder.get(), name_.c_str(), 0);
        errno = error;
    }
}

std::optional<TemporaryFile> TemporaryFile::create(const Entry& entry) {
    if (canNameUnnamedFiles()) {
        Fd unnamed(::openat(entry.folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (unnamed) {
            return TemporaryFile(entry, std::move(unnamed), {});
        }
        if (!unnamedRefused(errno)) {
            return std::nullopt;
        }
    }
    for (int i = 0; i < kNameTries; ++i) {
        const auto name = randomName(entry);
        if (!name) {
            return std::nullopt;
        }
        // O_EXCL and O_NOFOLLOW refuse any name already present, including another user's file or
        // link; only EEXIST leads to another try, up to kNameTries.
        Fd named(::openat(entry.folder.get(), name->c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (named) {
            return TemporaryFile(entry, std::move(named), *name);
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// A file without a name gets one only now that it is complete, for the rename to take.
bool TemporaryFile::giveName() {
    const std::string self = "/proc/self/fd/" + std::to_string(file_.get());
    for (int i = 0; i < kNameTries; ++i) {
        const auto name = randomName(*entry_);
        if (!name) {
            return false;
        }
        // AT_SYMLINK_FOLLOW links the open file itself rather than the /proc link.
        if (::linkat(AT_FDCWD, self.c_str(), entry_->folder.get(), name->c_str(),
                     AT_SYMLINK_FOLLOW) == 0) {
            name_ = *name;
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

bool TemporaryFile::replaceEntry() {
    if (name_.empty() && !giveName()) {
        return false;
    }
    // Both names are in the same folder, so the rename replaces whatever stands at the entry's
    // name.
    if (::renameat(entry_->folder.get(), name_.c_str(), entry_->folder.get(),
                   entry_->name.c_str()) != 0) {
        // name_ stays set, so the destructor still removes the temporary.
        return false;
    }
    // The name now belongs to the settings entry; without clearing it, the destructor would unlink
    // the saved file.
    name_.clear();
    return true;
}

void removeStaleTemporaries(const Entry& entry) {
    const int listing = ::openat(entry.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return;
    }
    // On success the stream owns the descriptor and closedir closes it; only a failed fdopendir
    // needs the close.
    DIR* folder = ::fdopendir(listing);
    if (!folder) {
        ::close(listing);
        return;
    }
    // With now at 1000, staleBefore is 940: a file last changed at 939 goes, while one changed at
    // 940 stays.
    const time_t staleBefore = std::time(nullptr) - kStaleAfterSeconds;
    while (const dirent* found = ::readdir(folder)) {
        const std::string name = found->d_name;
        struct stat info {};
        if (isTemporaryName(entry, name) &&
            ::fstatat(entry.folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_mtime < staleBefore) {
            ::unlinkat(entry.folder.get(), name.c_str(), 0);
        }
    }
    ::closedir(folder);
}

}  // namespace settingsfile
