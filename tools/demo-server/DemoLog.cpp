#include "demo-server/DemoLog.h"

#include <array>
#include <ctime>

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Decodes %XX and "+" the way the server decodes parameter names, so that an encoded name such
// as "p%77d" is masked too.
std::string decodeName(std::string_view name) {
    std::string decoded;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '%' && i + 2 < name.size() && hexValue(name[i + 1]) >= 0 &&
            hexValue(name[i + 2]) >= 0) {
            decoded += char(hexValue(name[i + 1]) * 16 + hexValue(name[i + 2]));
            i += 2;
        } else {
            decoded += name[i] == '+' ? ' ' : name[i];
        }
    }
    return decoded;
}

}  // namespace

std::string maskPasswordInTarget(std::string_view target) {
    const size_t queryStart = target.find('?');
    if (queryStart == std::string_view::npos) {
        return std::string(target);
    }
    std::string masked(target.substr(0, queryStart + 1));
    std::string_view query = target.substr(queryStart + 1);
    while (true) {
        const size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        const size_t equals = pair.find('=');
        if (equals != std::string_view::npos && decodeName(pair.substr(0, equals)) == "pwd") {
            masked.append(pair.substr(0, equals + 1)).append("******");
        } else {
            masked.append(pair);
        }
        if (end == std::string_view::npos) {
            return masked;
        }
        masked += '&';
        query.remove_prefix(end + 1);
    }
}

std::string describeOutcome(const DemoReply& reply) {
    if (reply.status != 200) {
        return std::to_string(reply.status);
    }
    if (reply.body.value("code", "") == "01") {
        return "accepted, " + std::to_string(reply.body["directDeviceList"].size()) + " printers";
    }
    return "refused: " + reply.body.value("err", "");
}

std::string demoLogLine(std::string_view time, std::string_view target, const DemoReply& reply) {
    return std::string(time) + " GET " + maskPasswordInTarget(target) + " -> " +
           describeOutcome(reply);
}

std::string currentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    const size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text.data(), length);
}
