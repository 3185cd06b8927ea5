#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

// Files in a folder that many users share, reached without letting one user steer another's
// reads and writes: everything happens relative to an open handle of the folder, and a symbolic
// link is followed only when it belongs to the user or to root (the rule of the kernel's
// protected_symlinks). A link of anyone else is an entry in its own right, never its target.
namespace folderentry {

// An open file descriptor, closed with its owner.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd();
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    int release();
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// A name inside an open folder.
struct Entry {
    Fd folder;
    std::string name;
};

// Whether the entry was made by the user (the effective user) or by root.
bool ownedByUserOrRoot(const struct stat& info);

// Whether a file can be written in place or lend its mode: a regular file with one link, of the
// user or root.
bool isTrustedFile(const struct stat& info);

// The entry the path leads to: its folder reached one name at a time, and then links of the user
// or root followed, each from the folder that holds it, up to a bound of 8 links in all. A link
// of anyone else at the last name is the entry itself; one among the folders on the way (in the
// path or in a link's target) stops the walk with EACCES, since following it would let its owner
// choose the folder. Nothing, with errno set, when a folder cannot be opened, the links go round,
// or the path names no entry (a trailing "/", "." or "..").
std::optional<Entry> locate(const std::string& path);

}  // namespace folderentry
