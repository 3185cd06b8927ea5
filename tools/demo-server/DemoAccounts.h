#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

struct DemoAccount {
    std::string user;
    std::string password;

    bool operator==(const DemoAccount&) const = default;
};

// Who the demo server lets in, and which printers it hands out to everyone it lets in.
struct DemoAccounts {
    std::vector<DemoAccount> accounts;
    // Accepted domain names (compared without regard to ASCII case); any domain user is accepted.
    std::vector<std::string> domains;
    // Accepted MAC addresses for the MAC and IP requests; empty, or holding "*", accepts any.
    std::vector<std::string> macAddresses;
    // Array of {"id": text or number, "name": text}.
    nlohmann::json printers = nlohmann::json::array();

    bool operator==(const DemoAccounts&) const = default;
};

// A data file or document that cannot be used; what() names the file and what is wrong.
class DemoDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// User "demo" with password "demo", domain "CORP", any MAC address, two printers.
DemoAccounts defaultDemoAccounts();

// Reads the document with the keys "accounts", "domains", "macAddresses" and "printers", all
// required; throws DemoDataError on anything else.
DemoAccounts demoAccountsFromJson(const nlohmann::json& document);

// Throws DemoDataError, prefixed with the path, when the file is unreadable, not JSON or malformed.
DemoAccounts loadDemoAccounts(const std::filesystem::path& path);
