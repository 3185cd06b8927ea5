/*
 * Formats one request-log line from a time stamp, the raw request target and the reply, and
 * supplies the local time stamp used for it.
 */
#include "demo-server/DemoLog.h"

#include <array>
#include <ctime>

#include "common/SecretMask.h"

std::string describeOutcome(const DemoReply& reply) {
    if (reply.status != 200) {
        return std::to_string(reply.status);
    }
    // value("code", "") gives empty text when the key is missing, so such a body is described as
    // refused.
    if (reply.body.value("code", "") == "01") {
        return "accepted, printers: " + std::to_string(reply.body["directDeviceList"].size());
    }
    return "refused: " + reply.body.value("err", "");
}

std::string demoLogLine(std::string_view time, std::string_view target, const DemoReply& reply) {
    return std::string(time) + " GET " + maskSecretInQuery(target) + " -> " +
           describeOutcome(reply);
}

std::string currentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills local rather than a shared static buffer.
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    // The 19-character stamp fits in 32 bytes; if it did not, strftime would return 0 and the text
    // would be empty.
    const size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text.data(), length);
}
