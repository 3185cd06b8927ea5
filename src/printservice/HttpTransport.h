#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace printservice {

// Replies are held in memory; a server that sends more is not a print server we talk to.
inline constexpr size_t kMaxReplyBytes = size_t{4} << 20;

// The body of the reply to one GET of url when its status is exactly 200, read whole before the
// deadline and no longer than kMaxReplyBytes; otherwise nothing. Redirects are not followed. The
// first call loads the HTTP transport module found beside the program; while it cannot be loaded,
// every call gives nothing. Once *cancelled (when given) turns true, the request ends within
// milliseconds with nothing.
std::optional<std::string> getReplyBody(const std::string& url,
                                        std::chrono::steady_clock::time_point deadline,
                                        const std::atomic<bool>* cancelled);

// Test seam: the transport module's file, for programs built outside the program's folder; the
// next request loads it.
void setTransportModuleForTesting(std::string path);

}  // namespace printservice
