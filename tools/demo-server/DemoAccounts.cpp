/*
 * Builds the demo server's data, either the built-in default or from a JSON file. loadDemoAccounts
 * reads the file, parses it and passes the document to demoAccountsFromJson. That function rejects
 * unknown keys first, then requires each of the four keys to hold an array of the right shape.
 * Every failure is a DemoDataError, and the loader prefixes its message with the path.
 */
#include "demo-server/DemoAccounts.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace {

// The array under key, every element of which satisfies wellFormed; otherwise throws expectation.
template <typename Check>
const nlohmann::json& arrayOf(const nlohmann::json& document, const std::string& key,
                              Check wellFormed, const std::string& expectation) {
    const auto found = document.find(key);
    if (found == document.end()) {
        throw DemoDataError("missing \"" + key + "\"");
    }
    // all_of is true for an empty array, so an empty list passes; a single bad element rejects the
    // whole key.
    if (!found->is_array() || !std::all_of(found->begin(), found->end(), wellFormed)) {
        throw DemoDataError("\"" + key + "\" must be an array of " + expectation);
    }
    return *found;
}

bool isText(const nlohmann::json& value) {
    return value.is_string();
}

bool isTextMember(const nlohmann::json& object, const char* key) {
    return object.contains(key) && object[key].is_string();
}

bool isAccount(const nlohmann::json& element) {
    // Exactly two members are allowed, so an extra key or a missing password makes the element
    // malformed.
    return element.is_object() && element.size() == 2 && isTextMember(element, "user") &&
           isTextMember(element, "password");
}

// id may be text or any JSON number, integer or fractional; a boolean is not a number here, so
// {"id": true} fails.
bool isPrinter(const nlohmann::json& element) {
    return element.is_object() && element.size() == 2 && element.contains("id") &&
           (element["id"].is_string() || element["id"].is_number()) &&
           isTextMember(element, "name");
}

std::vector<std::string> texts(const nlohmann::json& document, const std::string& key) {
    // The conversion cannot meet a non-string, since arrayOf has already checked every element.
    return arrayOf(document, key, isText, "texts").get<std::vector<std::string>>();
}

}  // namespace

DemoAccounts defaultDemoAccounts() {
    DemoAccounts data;
    data.accounts = {{"demo", "demo"}};
    data.domains = {"CORP"};
    data.macAddresses = {"*"};
    data.printers = nlohmann::json::array({
        nlohmann::json::object({{"id", "P-1001"}, {"name", "一楼彩色打印机"}}),
        nlohmann::json::object({{"id", 2002}, {"name", "二楼黑白打印机"}}),
    });
    return data;
}

DemoAccounts demoAccountsFromJson(const nlohmann::json& document) {
    if (!document.is_object()) {
        throw DemoDataError("the top level must be an object");
    }
    // Unknown keys are checked before missing ones, so a file with both faults reports the unknown
    // key.
    const std::set<std::string> known = {"accounts", "domains", "macAddresses", "printers"};
    for (const auto& [key, value] : document.items()) {
        if (!known.contains(key)) {
            throw DemoDataError("unknown key \"" + key +
                                "\" (expected accounts, domains, macAddresses, printers)");
        }
    }
    DemoAccounts data;
    const nlohmann::json& accounts =
        arrayOf(document, "accounts", isAccount, "{\"user\": text, \"password\": text}");
    for (const auto& account : accounts) {
        // Both members convert directly to std::string because isAccount has already proved they
        // are strings.
        data.accounts.push_back({account["user"], account["password"]});
    }
    data.domains = texts(document, "domains");
    data.macAddresses = texts(document, "macAddresses");
    // Printers stay as JSON, so each id keeps its type, text or number, when it is sent back.
    data.printers =
        arrayOf(document, "printers", isPrinter, "{\"id\": text or number, \"name\": text}");
    return data;
}

DemoAccounts loadDemoAccounts(const std::filesystem::path& path) {
    const std::string prefix = path.string() + ": ";
    std::error_code error;
    std::ifstream in(path, std::ios::binary);
    // is_regular_file turns away folders and missing paths; its error_code overload reports a
    // failure as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, error) || !in) {
        throw DemoDataError(prefix + "cannot be read");
    }
    // Reads the whole file as raw bytes; binary mode avoids newline translation.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::parse_error& failure) {
        // The parse error's own text, with its position detail, is appended in parentheses.
        throw DemoDataError(prefix + "not valid JSON (" + failure.what() + ")");
    }
    try {
        return demoAccountsFromJson(document);
    } catch (const DemoDataError& failure) {
        // Errors from demoAccountsFromJson carry no path, so the path is added here, once.
        throw DemoDataError(prefix + failure.what());
    }
}
