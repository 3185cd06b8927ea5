#include "settings/InPlaceWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "settings/FailureReason.h"

namespace settingsfile {
namespace {

constexpr const char* kNotPutBack = "; the old content could not be put back";

// The bytes of the file that the new ones will cover, the only ones a failed write can change.
bool readCovered(int fd, std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t got =
            ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got == 0) {
            errno = EIO;  // the file shrank under the save
            return false;
        }
        if (got < 0 && errno != EINTR) {
            return false;
        }
        if (got > 0) {
            done += static_cast<size_t>(got);
        }
    }
    return true;
}

// Puts back the old bytes where new ones were written, and the old length; whether the file is
// as it was.
bool restore(int fd, std::string_view covered, size_t written, off_t oldLength) {
    const std::string_view changed = covered.substr(0, std::min(written, covered.size()));
    return writeFromStart(fd, changed) == changed.size() && ::ftruncate(fd, oldLength) == 0 &&
           ::fsync(fd) == 0;
}

}  // namespace

size_t writeFromStart(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (wrote == 0) {
            errno = ENOSPC;
            break;
        }
        if (wrote < 0 && errno != EINTR) {
            break;
        }
        if (wrote > 0) {
            done += static_cast<size_t>(wrote);
        }
    }
    return done;
}

std::string writeInPlace(const folderentry::Entry& entry, std::string_view bytes) {
    const folderentry::Fd file(::openat(entry.folder.get(), entry.name.c_str(),
                                        O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file) {
        return errno == ELOOP ? "the settings file is a link of another user"
                              : failureReason("cannot open the settings file", errno);
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return "the settings file is not a regular file";
    }
    if (!folderentry::isTrustedFile(info)) {
        return "the settings file belongs to another user or has other names";
    }
    const off_t oldLength = info.st_size;
    std::string covered(std::min(static_cast<size_t>(oldLength), bytes.size()), '\0');
    if (!readCovered(file.get(), covered)) {
        return failureReason("cannot read the settings file", errno);
    }
    // Nothing has changed yet when the reservation fails, but a partial one may have grown the
    // file.
    if (const int error =
            bytes.empty() ? 0 : ::posix_fallocate(file.get(), 0, static_cast<off_t>(bytes.size()));
        error != 0) {
        const std::string failure =
            failureReason("cannot reserve room for the settings file", error);
        return ::ftruncate(file.get(), oldLength) == 0 ? failure : failure + kNotPutBack;
    }
    const size_t written = writeFromStart(file.get(), bytes);
    if (written == bytes.size() && ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) == 0 &&
        ::fsync(file.get()) == 0) {
        return {};
    }
    const std::string failure = failureReason("cannot write the settings file", errno);
    return restore(file.get(), covered, written, oldLength) ? failure : failure + kNotPutBack;
}

}  // namespace settingsfile
