#include "settings/NewFileMode.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace settingsfile {

mode_t currentUmask() {
    constexpr mode_t kNarrowest = 077;
    std::FILE* status = std::fopen("/proc/self/status", "re");
    if (!status) {
        return kNarrowest;
    }
    mode_t mask = kNarrowest;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        unsigned value = 0;
        if (std::sscanf(line, "Umask: %o", &value) == 1) {
            mask = static_cast<mode_t>(value) & 0777;
            break;
        }
    }
    std::fclose(status);
    return mask;
}

bool giveFinalMode(int fd, const struct stat* trustedOld) {
    if (!trustedOld) {
        return ::fchmod(fd, 0666 & ~currentUmask()) == 0;
    }
    mode_t mode = trustedOld->st_mode & 0777;
    struct stat now {};
    if (::fstat(fd, &now) != 0) {
        return false;
    }
    // The old group bits were meant for the old group. Where the file cannot have that group, the
    // group it has gets no more than everyone else had.
    if (now.st_gid != trustedOld->st_gid &&
        ::fchown(fd, static_cast<uid_t>(-1), trustedOld->st_gid) != 0) {
        mode &= ~(070 & ~((mode & 07) << 3));
    }
    return ::fchmod(fd, mode) == 0;
}

}  // namespace settingsfile
