#include "settings/SharedFileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace settingsfile {
namespace {

constexpr const char* kNotARegularFile = "the settings file is not a regular file";

// Writes the bytes over the file's content and cuts it to their length. Opening does not wait, and
// what is open is written only when it is a regular file.
std::string writeInPlace(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return std::strerror(errno);
    }
    struct stat info {};
    std::string failure;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        failure = kNotARegularFile;
    }
    for (size_t done = 0; failure.empty() && done < bytes.size();) {
        const ssize_t wrote =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (wrote < 0 && errno != EINTR) {
            failure = std::strerror(errno);
        } else if (wrote > 0) {
            done += static_cast<size_t>(wrote);
        }
    }
    if (failure.empty() &&
        (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0)) {
        failure = std::strerror(errno);
    }
    ::close(fd);
    return failure;
}

}  // namespace

std::string writeSharedFile(const std::string& path, std::string_view bytes) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return kNotARegularFile;
    }
    // Qt's own direct-write fallback opens the path with a blocking open and writes whatever is
    // there, and it does not cover a refused rename; the fallback below does both safely.
    QSaveFile file(QString::fromStdString(path));
    if (file.open(QIODevice::WriteOnly) &&
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
            static_cast<qint64>(bytes.size()) &&
        file.commit()) {
        return {};
    }
    const std::string failure = file.errorString().toStdString();
    if (file.error() == QFileDevice::OpenError || file.error() == QFileDevice::RenameError) {
        if (writeInPlace(path, bytes).empty()) {
            return {};
        }
    }
    return failure;
}

}  // namespace settingsfile
