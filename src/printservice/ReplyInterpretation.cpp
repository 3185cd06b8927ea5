/*
 * Turns the decoded reply of an authentication request into an AuthReply. An object whose "code"
 * is the string "01" is an acceptance and yields a filtered copy of its "directDeviceList". Any
 * other decoded reply is a refusal, logged with its "err" value. No reply at all gives kNoReply.
 * Each outcome writes one log line built from the request's RequestTexts.
 */
#include "printservice/ReplyInterpretation.h"

#include "common/Log.h"

namespace printservice {
namespace {

bool isAcceptance(const nlohmann::json& reply) {
    if (!reply.is_object()) {
        return false;
    }
    const auto code = reply.find("code");
    // The code must be a JSON string, so a numeric 1 or the text "1" counts as a refusal.
    return code != reply.end() && code->is_string() && code->get<std::string>() == "01";
}

// The printer records of an accepted reply: its "directDeviceList" without the elements that are
// not records; nothing when the list is missing or not an array.
std::shared_ptr<const nlohmann::json> printerRecords(const nlohmann::json& reply) {
    const auto list = reply.find("directDeviceList");
    if (list == reply.end() || !list->is_array()) {
        return nullptr;
    }
    // The records are copied into a new array, so nothing refers back to the reply. A list like
    // [{...}, 3, "x"] keeps one record.
    auto records = std::make_shared<nlohmann::json>(nlohmann::json::array());
    for (const auto& element : *list) {
        if (element.is_object()) {
            records->push_back(element);
        }
    }
    return records;
}

LogValue refusalReason(const nlohmann::json& reply) {
    if (reply.is_object()) {
        const auto err = reply.find("err");
        if (err != reply.end()) {
            return LogValue(*err);
        }
    }
    // When the reply is not an object or has no "err", a null value is logged.
    return LogValue(nullptr);
}

}  // namespace

AuthReply interpretReply(const std::optional<nlohmann::json>& reply, const RequestTexts& texts) {
    if (reply && isAcceptance(*reply)) {
        auto records = printerRecords(*reply);
        Log("list = %@", {records ? LogValue(*records) : LogValue(nullptr)});
        return {kAccepted, std::move(records)};
    }
    if (reply) {
        Log("HttpInterface %@", {texts.refusalPrefix + refusalReason(*reply).text()});
        return {kRefused, nullptr};
    }
    Log("HttpInterface %@", {texts.noReplyText});
    return {kNoReply, nullptr};
}

}  // namespace printservice
