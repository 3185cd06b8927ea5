#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A certificate chain and its private key, PEM files: the server then speaks https only.
struct DemoTls {
    std::filesystem::path certificateFile;
    std::filesystem::path keyFile;
};

struct DemoOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0 picks a free port
    std::optional<std::filesystem::path> dataFile;
    bool refuseAll = false;
    std::chrono::milliseconds delay{0};
    std::optional<DemoTls> tls;
    bool help = false;
};

struct ParsedDemoOptions {
    std::optional<DemoOptions> options;
    std::string error;  // set when options is empty
};

// Reads the arguments after the program name; "--name value" and "--name=value" both work.
ParsedDemoOptions parseDemoOptions(const std::vector<std::string>& arguments);

extern const char* const kDemoUsage;
