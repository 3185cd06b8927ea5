#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>

// What each of the four authentication requests returns.
namespace printservice {

inline constexpr int32_t kAccepted = 0;
inline constexpr int32_t kNoReply = -1;
inline constexpr int32_t kRefused = -2;

// The outcome of one authentication request, by value: its result, and with kAccepted the reply's
// printer records (null when the reply had none).
struct AuthReply {
    int32_t result = kNoReply;
    std::shared_ptr<const nlohmann::json> printers;
};

}  // namespace printservice
