#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace printservice {

// Replies are held in memory; a server that sends more is not a print server we talk to.
inline constexpr size_t kMaxReplyBytes = size_t{4} << 20;

// The body of the reply to one GET of url when its status is exactly 200, read whole before the
// deadline and no longer than kMaxReplyBytes; otherwise nothing. Redirects are not followed.
std::optional<std::string> getReplyBody(const std::string& url,
                                        std::chrono::steady_clock::time_point deadline);

}  // namespace printservice
