#include "common/FolderEntry.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <utility>

namespace folderentry {
namespace {

// As many links as an administrator's chain plausibly holds; a longer chain is a loop.
constexpr int kMaxLinks = 8;

struct Split {
    std::string folder;
    std::string name;
};

// The folder part and the last name of a path; the folder of a bare name is the current one.
// Nothing when the path names no entry of a folder.
std::optional<Split> split(const std::string& path) {
    const size_t slash = path.rfind('/');
    Split parts = slash == std::string::npos ? Split{".", path}
                  : slash == 0               ? Split{"/", path.substr(1)}
                                             : Split{path.substr(0, slash), path.substr(slash + 1)};
    if (parts.name.empty() || parts.name == "." || parts.name == "..") {
        errno = EISDIR;
        return std::nullopt;
    }
    return parts;
}

// The text of the link open as linkFd: read from the handle whose owner was checked, so that no
// other link can take its place in between.
std::optional<std::string> linkText(int linkFd) {
    std::string text(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(linkFd, "", text.data(), text.size());
    if (length < 0) {
        return std::nullopt;
    }
    if (static_cast<size_t>(length) >= text.size()) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    text.resize(static_cast<size_t>(length));
    return text;
}

Fd openFolder(int at, const char* name) {
    return Fd(::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// The folder a path names, reached one name at a time from the folder `from` (or from "/" for an
// absolute path), each name opened without following a link. A link on the way is followed only
// when it belongs to the user or root, from the folder that holds it, and counts against `links`;
// anyone else's link stops the walk with EACCES, as the kernel's protected_symlinks does.
Fd walkToFolder(int from, std::string_view path, int& links) {
    Fd folder = path.starts_with('/') ? openFolder(AT_FDCWD, "/") : openFolder(from, ".");
    while (folder && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string name(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty() || name == ".") {
            continue;
        }
        Fd next(::openat(folder.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat info {};
        if (!next || ::fstat(next.get(), &info) != 0) {
            return Fd();
        }
        if (S_ISLNK(info.st_mode)) {
            if (!ownedByUserOrRoot(info)) {
                errno = EACCES;
                return Fd();
            }
            if (++links > kMaxLinks) {
                errno = ELOOP;
                return Fd();
            }
            const auto target = linkText(next.get());
            if (!target) {
                return Fd();
            }
            next = walkToFolder(folder.get(), *target, links);
        } else if (!S_ISDIR(info.st_mode)) {
            errno = ENOTDIR;
            return Fd();
        }
        folder = std::move(next);
    }
    return folder;
}

}  // namespace

Fd::~Fd() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) {
        Fd old(std::exchange(fd_, other.release()));
    }
    return *this;
}

int Fd::release() {
    return std::exchange(fd_, -1);
}

bool ownedByUserOrRoot(const struct stat& info) {
    return info.st_uid == ::geteuid() || info.st_uid == 0;
}

bool isTrustedFile(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_nlink == 1 && ownedByUserOrRoot(info);
}

std::optional<Entry> locate(const std::string& path) {
    auto parts = split(path);
    if (!parts) {
        return std::nullopt;
    }
    int links = 0;
    Fd folder = walkToFolder(AT_FDCWD, parts->folder, links);
    while (folder) {
        // A handle of the entry itself, link or not: what is checked is what is then read.
        const Fd entry(
            ::openat(folder.get(), parts->name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat info {};
        if (!entry || ::fstat(entry.get(), &info) != 0 || !S_ISLNK(info.st_mode) ||
            !ownedByUserOrRoot(info)) {
            return Entry{std::move(folder), parts->name};
        }
        if (++links > kMaxLinks) {
            errno = ELOOP;
            return std::nullopt;
        }
        const auto target = linkText(entry.get());
        if (!target) {
            return std::nullopt;
        }
        parts = split(*target);
        if (!parts) {
            return std::nullopt;
        }
        // A relative target is relative to the folder that holds the link, as the kernel reads it.
        folder = walkToFolder(folder.get(), parts->folder, links);
    }
    return std::nullopt;
}

}  // namespace folderentry
