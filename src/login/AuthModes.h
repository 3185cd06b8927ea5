#pragma once

#include <optional>
#include <string_view>

// The four authentication modes.
enum class AuthMode { UserPassword, Domain, Mac, Ip };

// Each mode's caption: what AuthModeSelect shows and what the settings file stores, always compared
// by exact text.
namespace authmode {

inline constexpr const char* kUserPassword = "用户名密码";
inline constexpr const char* kDomain = "域名";
inline constexpr const char* kMac = "Mac地址";
inline constexpr const char* kIp = "IP地址";

constexpr const char* captionOf(AuthMode mode) {
    switch (mode) {
        case AuthMode::UserPassword:
            return kUserPassword;
        case AuthMode::Domain:
            return kDomain;
        case AuthMode::Mac:
            return kMac;
        case AuthMode::Ip:
            return kIp;
    }
    return kUserPassword;
}

// The mode of a caption; nothing for any other text.
constexpr std::optional<AuthMode> modeOf(std::string_view caption) {
    for (const AuthMode mode :
         {AuthMode::UserPassword, AuthMode::Domain, AuthMode::Mac, AuthMode::Ip}) {
        if (caption == captionOf(mode)) {
            return mode;
        }
    }
    return std::nullopt;
}

}  // namespace authmode

// The fixed printer entry for card-swipe output, always the first item of SelectPrinter.
inline constexpr const char* kCardSwipeEntry = "刷卡输出";
