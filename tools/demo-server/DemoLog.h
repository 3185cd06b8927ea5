#pragma once

#include <string>
#include <string_view>

#include "demo-server/DemoHandler.h"

// The raw request target (path and query as received, still percent-encoded, so it stays on one
// line) with the value of every parameter whose decoded name is "pwd" replaced by "******".
std::string maskPasswordInTarget(std::string_view target);

// "accepted, 2 printers", "refused: <err>" or "404".
std::string describeOutcome(const DemoReply& reply);

// One line of the request log: "<time> GET <masked target> -> <outcome>".
std::string demoLogLine(std::string_view time, std::string_view target, const DemoReply& reply);

// The local time as "YYYY-MM-DD HH:MM:SS".
std::string currentLocalTime();
