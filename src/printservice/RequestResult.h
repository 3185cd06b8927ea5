#pragma once

#include <cstdint>

// What each of the four authentication requests returns.
namespace printservice {

inline constexpr int32_t kAccepted = 0;
inline constexpr int32_t kNoReply = -1;
inline constexpr int32_t kRefused = -2;

}  // namespace printservice
