#include "printservice/ReplyDecoding.h"

namespace printservice {

std::optional<nlohmann::json> decodeReply(std::string_view body) {
    bool tooDeep = false;
    // The parser reports the depth of every container it opens; refusing to keep the ones beyond
    // the bound means nothing deeper is ever built, and the flag refuses the whole reply.
    const auto bound = [&tooDeep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= kMaxReplyDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    nlohmann::json value = nlohmann::json::parse(body, bound, false);
    if (tooDeep || value.is_discarded() || !(value.is_object() || value.is_array())) {
        return std::nullopt;
    }
    return value;
}

}  // namespace printservice
