/*
 * Turns the server's argument list into DemoOptions or an error message. An argument starting with
 * "--" is split at its first "=". Options that take a value use that inline part, or else consume
 * the next argument. The first problem ends the parse. The TLS pair is checked only after all
 * arguments, so its two halves may come in any order.
 */
#include "demo-server/DemoOptions.h"

#include <charconv>

const char* const kDemoUsage =
    "Usage: vantorix-demo-server [options]\n"
    "Answers the print service's four authentication requests for demos and tests.\n"
    "\n"
    "  --host HOST      address to listen on (default 127.0.0.1)\n"
    "  --port PORT      port to listen on, 0 for any free port (default 8080)\n"
    "  --data FILE      accounts, domains, MAC addresses and printers as JSON\n"
    "                   (default: user demo, password demo, domain CORP, any MAC address)\n"
    "  --refuse         refuse every authentication request\n"
    "  --delay-ms N     wait N milliseconds before each answer\n"
    "  --tls-cert FILE  serve https with this PEM certificate (chain), with --tls-key\n"
    "  --tls-key FILE   the certificate's PEM private key\n"
    "  --help           show this text\n";

namespace {

// The upper bound for --delay-ms: ten minutes in milliseconds.
constexpr int kMaxDelayMs = 600'000;

std::optional<int> integerIn(const std::string& text, int lowest, int highest) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // stop != end rejects trailing text such as "80x", and a value beyond int makes from_chars
    // report an error; the range test then applies the option's own limits, for example -1 for
    // --delay-ms.
    if (text.empty() || error != std::errc() || stop != end || value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

ParsedDemoOptions parseDemoOptions(const std::vector<std::string>& arguments) {
    DemoOptions options;
    std::optional<std::filesystem::path> certificateFile;
    std::optional<std::filesystem::path> keyFile;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // Only arguments starting with "--" are split, so a bare "a=b" stays whole and is reported
        // as an unknown option.
        if (const size_t equals = name.find('='); name.starts_with("--") && equals != name.npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        // Called only for options that take a value; when it takes the next argument it advances
        // i, so the loop does not read that argument again as an option.
        const auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) {
                return inlineValue;
            }
            if (i + 1 < arguments.size()) {
                // The next argument is taken whatever it is, so {"--data", "--refuse"} sets the
                // data file to "--refuse".
                return arguments[++i];
            }
            return std::nullopt;
        };
        const bool takesValue = name == "--host" || name == "--port" || name == "--data" ||
                                name == "--delay-ms" || name == "--tls-cert" || name == "--tls-key";
        // Catches a flag given a value, such as "--refuse=yes"; an unknown option written with "="
        // also gets this message, for example "--verbose takes no value".
        if (!takesValue && inlineValue) {
            return {std::nullopt, name + " takes no value"};
        }
        if (name == "--help") {
            options.help = true;
        } else if (name == "--refuse") {
            options.refuseAll = true;
        } else if (!takesValue) {
            return {std::nullopt, "unknown option " + name};
        } else if (const auto text = value(); !text) {
            // An empty inline value, as in "--port=", still counts as a value, so it goes on to
            // the number check.
            return {std::nullopt, name + " needs a value"};
        } else if (name == "--host") {
            options.host = *text;
        } else if (name == "--data") {
            options.dataFile = *text;
        } else if (name == "--tls-cert") {
            certificateFile = *text;
        } else if (name == "--tls-key") {
            keyFile = *text;
        } else if (name == "--port") {
            const auto port = integerIn(*text, 0, 65535);
            if (!port) {
                return {std::nullopt, "--port needs a number from 0 to 65535"};
            }
            options.port = *port;
        } else {
            const auto delay = integerIn(*text, 0, kMaxDelayMs);
            if (!delay) {
                return {std::nullopt, "--delay-ms needs a number from 0 to 600000"};
            }
            options.delay = std::chrono::milliseconds(*delay);
        }
    }
    // Giving just one of the two is an error; giving neither leaves tls empty.
    if (certificateFile.has_value() != keyFile.has_value()) {
        return {std::nullopt, "--tls-cert and --tls-key go together"};
    }
    if (certificateFile) {
        options.tls = DemoTls{*certificateFile, *keyFile};
    }
    // Empty error text marks success.
    return {options, ""};
}
