/*
 * Builds and sends the print server client's GET requests. The query comes from the argument map
 * with its values percent-encoded. The path comes from the endpoint map file or a default. The
 * finished URL goes to the HTTP transport with a deadline fixed when HttpGet starts. A body that
 * arrives is handed to decodeReply; every other outcome gives null. URLEncodedString and the
 * client's constructors are defined here too.
 */
#include "common/Log.h"
#include "common/Paths.h"
#include "common/PropertyList.h"
#include "common/SecretMask.h"
#include "host/SystemHostIdentity.h"
#include "printservice/HttpInterface.h"
#include "printservice/HttpTransport.h"
#include "printservice/PrintServerClient.h"
#include "printservice/ReplyDecoding.h"
#include "printservice/RequestUrl.h"
#include "printservice/ServerAddress.h"

namespace {

bool isUnreserved(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

// std::map iterates in key order, so the same arguments always give the same query; keys go in
// unencoded. For example, {"mac":"a b","user":"x"} gives "mac=a%20b&user=x", and an empty map
// gives "".
std::string queryText(const ArgumentMap& arguments) {
    std::string query;
    for (const auto& [key, value] : arguments) {
        if (!query.empty()) {
            query += '&';
        }
        query += key + "=" + URLEncodedString(value);
    }
    return query;
}

}  // namespace

std::string URLEncodedString(std::string_view text) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string encoded;
    // Only the bytes before the first NUL are encoded, so "ab\0c" becomes "ab".
    for (const char c : text.substr(0, text.find('\0'))) {
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            // The high nibble comes first, then the low one: a space (0x20) becomes "%20" and the
            // byte 0xE9 becomes "%E9".
            encoded += kHexDigits[byte >> 4];
            encoded += kHexDigits[byte & 0x0F];
        }
    }
    return encoded;
}

namespace printservice {

PrintServerClient::PrintServerClient(std::shared_ptr<host::HostIdentity> identity,
                                     std::string endpointMapFile,
                                     std::chrono::milliseconds requestBound)
    : identity_(std::move(identity)),
      endpointMapFile_(std::move(endpointMapFile)),
      requestBound_(requestBound) {}

PrintServerClient PrintServerClient::ofWorkstation() {
    return {std::make_shared<host::SystemHostIdentity>(), paths::kEndpointMapFile};
}

std::optional<std::string> PrintServerClient::GetUrlFromLocal(
    const std::optional<std::string>& name) const {
    // A null name is the only way to get null back, so HttpGet, which always passes a name, can
    // dereference the result.
    if (!name) {
        return std::nullopt;
    }
    // Read afresh every time, so that an edited map applies to the next request.
    const auto map = plistfile::readDictionary(endpointMapFile_);
    if (map) {
        const auto entry = map->find(*name);
        if (entry != map->end()) {
            // Anything but a path could move the request to another host or port.
            if (entry->is_string() && isEndpointPath(entry->get_ref<const std::string&>())) {
                Log("%@", {*map});
                return entry->get<std::string>();
            }
            Log("endpoint map entry ignored, not a path: %@ = %@", {*name, *entry});
        }
    }
    // This is the fallback for a missing file, a missing key or a rejected entry; "authByMac"
    // gives "/vantorix/printservice/authByMac". The name itself is not encoded.
    return "/vantorix/printservice/" + *name;
}

std::optional<nlohmann::json> PrintServerClient::HttpGet(const std::string& name,
                                                         const ArgumentMap& arguments,
                                                         const RequestTarget& target) const {
    // The deadline is taken before the map file is read and the URL is logged, so that work also
    // counts against the request bound.
    const auto deadline = std::chrono::steady_clock::now() + requestBound_;
    const auto& server = target.server;
    if (!server) {
        return std::nullopt;
    }
    const std::string query = queryText(arguments);
    const std::string url = requestUrl(*server, *GetUrlFromLocal(name), query);
    Log("%@", {maskSecretInQuery(url)});
    const bool https = isHttpsAddress(*server);
    // The scheme string is the only protocol the transport may use, so an https server is never
    // reached over plain HTTP.
    const auto reply = getReplyBody(url, https ? "https" : "http", deadline, target.cancelled);
    if (!reply.body) {
        // An https failure (an untrusted certificate, a wrong name, a failed handshake) looks to
        // the user like any missing reply; the administrator needs the cause. Plain requests keep
        // their quiet failures.
        if (https && !reply.failure.empty()) {
            Log("https request failed: %@", {maskSecretInQuery(reply.failure)});
        }
        return std::nullopt;
    }
    // A body that is not JSON with an object or array at the top is dropped here, and the caller
    // sees the same null as for no reply.
    return decodeReply(*reply.body);
}

}  // namespace printservice
