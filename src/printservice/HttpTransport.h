#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace printservice {

// Replies are held in memory; a server that sends more is not a print server we talk to.
inline constexpr size_t kMaxReplyBytes = size_t{4} << 20;

// What one GET brought: the body of a reply with status exactly 200, read whole before the deadline
// and no longer than kMaxReplyBytes; otherwise no body, and why (libcurl's error text, or what was
// wrong with the reply; empty when the request was cancelled or never started).
struct ReplyBody {
    std::optional<std::string> body;
    std::string failure;
};

// One GET of url, whose scheme ("http" or "https") is the only protocol it may use; https goes
// over TLS 1.2 or later, verified against the system's trust store. Redirects are not followed.
// The first call loads the HTTP transport module found beside the program; while it cannot be
// loaded, every call gives no body. Once *cancelled (when given) turns true, the request ends
// within milliseconds without one.
ReplyBody getReplyBody(const std::string& url, const char* scheme,
                       std::chrono::steady_clock::time_point deadline,
                       const std::atomic<bool>* cancelled);

// Test seam: the transport module's file, for programs built outside the program's folder; the
// next request loads it.
void setTransportModuleForTesting(std::string path);

}  // namespace printservice
