#pragma once

#include <cstring>
#include <string>

namespace settingsfile {

// The reason a save gives for a failed system call: what it tried, and the system's text of the
// error number.
inline std::string failureReason(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

}  // namespace settingsfile
