#include "settings/SharedFileWrite.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/FolderEntry.h"
#include "settings/FailureReason.h"
#include "settings/InPlaceWrite.h"
#include "settings/NewFileMode.h"
#include "settings/TemporaryFile.h"

namespace settingsfile {
namespace {

using folderentry::Entry;
using folderentry::Fd;

constexpr const char* kNotARegularFile = "the settings file is not a regular file";

// A write past the file size limit (RLIMIT_FSIZE) raises SIGXFSZ, which ends the process unless
// it is handled. Held back from this thread while the save runs, it only makes the write fail
// (EFBIG), and the one the save raised is taken back before the thread's mask is restored.
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld() {
        sigemptyset(&signal_);
        sigaddset(&signal_, SIGXFSZ);
        ::pthread_sigmask(SIG_BLOCK, &signal_, &previous_);
        sigset_t pending;
        alreadyPending_ = ::sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
    }
    ~FileSizeSignalHeld() {
        const int error = errno;
        if (!alreadyPending_) {
            const timespec noWait{};
            while (::sigtimedwait(&signal_, nullptr, &noWait) == SIGXFSZ) {
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        errno = error;
    }
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

private:
    sigset_t signal_{};
    sigset_t previous_{};
    bool alreadyPending_ = false;
};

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

bool isRefusal(int error) {
    return error == EACCES || error == EPERM;
}

// A complete new file, flushed, given its final mode and only then renamed over the entry.
Outcome replaceByRename(const Entry& entry, std::string_view bytes, const struct stat* trustedOld) {
    auto file = TemporaryFile::create(entry);
    if (!file) {
        return {failureReason("cannot create a file in the settings folder", errno),
                isRefusal(errno)};
    }
    if (writeFromStart(file->fd(), bytes) != bytes.size() ||
        !giveFinalMode(file->fd(), trustedOld) || ::fsync(file->fd()) != 0) {
        return {failureReason("cannot write the new settings file", errno)};
    }
    if (!file->replaceEntry()) {
        return {failureReason("cannot replace the settings file", errno), isRefusal(errno)};
    }
    syncFolder(entry);
    return {};
}

}  // namespace

std::string writeSharedFile(const std::string& path, std::string_view bytes) {
    const FileSizeSignalHeld signalHeld;
    const auto entry = folderentry::locate(path);
    if (!entry) {
        return failureReason("cannot open the settings folder", errno);
    }
    removeStaleTemporaries(*entry);
    struct stat old {};
    const bool exists =
        ::fstatat(entry->folder.get(), entry->name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    // A link that is still here is another user's, and is replaced like their file.
    if (exists && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) {
        return kNotARegularFile;
    }
    const bool trusted = exists && folderentry::isTrustedFile(old);
    const Outcome renamed = replaceByRename(*entry, bytes, trusted ? &old : nullptr);
    if (!renamed.refused) {
        return renamed.failure;
    }
    const std::string inPlace = writeInPlace(*entry, bytes);
    return inPlace.empty() ? inPlace : renamed.failure + "; " + inPlace;
}

}  // namespace settingsfile
