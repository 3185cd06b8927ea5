#pragma once

#include <cstdint>

// The result codes of ClienAuth, which RefreshDisplay shows. They are the window's own: the results
// of the requests they come from are in printservice/RequestResult.h. Each mode's refusal code and
// its message are in its row of loginModes() (login/AuthModes.h).
namespace resultcode {

inline constexpr int32_t kSuccess = 0;
inline constexpr int32_t kNoUserName = -1;
inline constexpr int32_t kNoPassWord = -2;
inline constexpr int32_t kWrongPassWord = -3;
inline constexpr int32_t kDomainRefused = -4;
inline constexpr int32_t kMacRefused = -5;
inline constexpr int32_t kIpRefused = -6;
inline constexpr int32_t kNoConnection = -7;

// Every code outside -1 .. -7 is shown like kSuccess.
constexpr bool isTreatedAsSuccess(int32_t code) {
    return code < kNoConnection || code > kNoUserName;
}

}  // namespace resultcode
