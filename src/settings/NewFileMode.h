#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace settingsfile {

// The process's umask, read from /proc/self/status so that no other thread ever sees it changed;
// 077 where that cannot be read, the narrowest default.
mode_t currentUmask();

// Gives a new file, made 0600 and not yet at its final name, its final permission bits: those of
// the old file when it was one the user can trust (trustedOld), with its group where the user may
// give it; else 0666 without the umask. fchmod sets them whatever the folder's default ACL says,
// and narrows the ACL's mask with them. Whether it succeeded, with errno set when not.
bool giveFinalMode(int fd, const struct stat* trustedOld);

}  // namespace settingsfile
