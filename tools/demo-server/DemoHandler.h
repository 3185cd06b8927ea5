#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "demo-server/DemoAccounts.h"

// Decoded query parameters; the first value wins when a key repeats.
using DemoQuery = std::map<std::string, std::string>;

struct DemoReply {
    int status = 200;
    nlohmann::json body;
};

inline constexpr std::string_view kDemoPathPrefix = "/vantorix/printservice/";

// The answer to one GET: {"code":"01","directDeviceList":[...]} when accepted,
// {"code":"02","err":"..."} when refused (every request when refuseAll), 404 for any other path.
DemoReply handleDemoRequest(const DemoAccounts& data, bool refuseAll, std::string_view path,
                            const DemoQuery& query);
