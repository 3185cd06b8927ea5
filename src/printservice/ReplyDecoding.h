#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace printservice {

// Replies nested deeper than this are refused: printing or copying a value recurses once per level.
inline constexpr int kMaxReplyDepth = 512;

// The reply body as JSON when it is UTF-8 JSON with an object or an array at the top and at most
// kMaxReplyDepth levels of nesting; otherwise nothing.
std::optional<nlohmann::json> decodeReply(std::string_view body);

}  // namespace printservice
