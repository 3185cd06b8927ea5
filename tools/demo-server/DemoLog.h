#pragma once

#include <string>
#include <string_view>

#include "demo-server/DemoHandler.h"

// "accepted, printers: 2", "refused: <err>" or "404".
std::string describeOutcome(const DemoReply& reply);

// One line of the request log: "<time> GET <target> -> <outcome>", the target as received (still
// percent-encoded, so it stays on one line) with the password masked.
std::string demoLogLine(std::string_view time, std::string_view target, const DemoReply& reply);

// The local time as "YYYY-MM-DD HH:MM:SS".
std::string currentLocalTime();
