#pragma once

// The four authentication modes, the items of AuthModeSelect, always compared by exact text.
namespace authmode {

inline constexpr const char* kUserPassword = "用户名密码";
inline constexpr const char* kDomain = "域名";
inline constexpr const char* kMac = "Mac地址";
inline constexpr const char* kIp = "IP地址";

}  // namespace authmode

// The fixed printer entry for card-swipe output, always the first item of SelectPrinter.
inline constexpr const char* kCardSwipeEntry = "刷卡输出";
