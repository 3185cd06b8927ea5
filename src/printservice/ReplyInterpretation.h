#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "printservice/RequestResult.h"

// What the decoded reply of an authentication request means: the result code, the log line and,
// for an acceptance, the new printer list.
namespace printservice {

// What one kind of authentication request logs around the reply.
struct RequestTexts {
    const char* name;
    const char* refusalPrefix;
    const char* noReplyText;
};

inline constexpr RequestTexts kUserPasswordTexts = {
    "authbyuserpwd", "ClientAuthenticationToServer error = ",
    "ClientAuthenticationToServer response from server fail"};
inline constexpr RequestTexts kDomainTexts = {
    "authByDomainUser", "Domain error = ", "Domain response from server fail"};
inline constexpr RequestTexts kMacTexts = {"authByMac",
                                           "Mac error = ", "Mac response from server fail"};
inline constexpr RequestTexts kIpTexts = {"authByIP",
                                          "IP error = ", "IP response from server fail"};

// kAccepted with the reply's printer records when the reply's "code" is the text "01", kRefused
// for any other reply, kNoReply for none; each logs its line.
AuthReply interpretReply(const std::optional<nlohmann::json>& reply, const RequestTexts& texts);

}  // namespace printservice
