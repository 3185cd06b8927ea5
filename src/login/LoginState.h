#pragma once

#include <optional>
#include <string>

#include "common/SharedValue.h"

// Process-wide values of the login window, live until the process ends.
namespace login {

// The user name and password that stood in the window right after start; a return to the user name
// and password mode puts them back.
inline SharedValue<std::optional<std::string>> user_name;
inline SharedValue<std::optional<std::string>> pass_word;

// The server-address mode from the settings file: "1" editable, "2" read-only, "3" hidden. Saved
// back unchanged.
inline constexpr const char* kDefaultServerIPMode = "1";
inline SharedValue<std::string> serverIPMode{kDefaultServerIPMode};

inline void resetLoginStateForTesting() {
    user_name.set(std::nullopt);
    pass_word.set(std::nullopt);
    serverIPMode.set(kDefaultServerIPMode);
}

}  // namespace login
