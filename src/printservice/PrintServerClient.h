#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "host/HostIdentity.h"
#include "printservice/RequestResult.h"

// Argument map of one request: key = value pairs of the query. Keys go into the URL as they are,
// values percent-encoded.
using ArgumentMap = std::map<std::string, std::string>;

namespace printservice {

// Where one request goes, and what can cancel it.
struct RequestTarget {
    // host[:port], or https://host[:port] (printservice::serverAddressOf); nothing sends no
    // request.
    std::optional<std::string> server;
    // Once it turns true the request ends within milliseconds, as one without a reply; null when
    // nothing cancels it.
    const std::atomic<bool>* cancelled = nullptr;
};

// The print server client: the request layer and the four authentication requests, over the
// workstation identity that every request reports, the endpoint map file and the bound of one
// request given at construction. Keeps no state between requests; its operations are const and
// may run on several threads at once.
class PrintServerClient {
public:
    // How long one request may take, from the start of HttpGet to the decoded reply.
    static constexpr std::chrono::milliseconds kRequestBound{9000};

    PrintServerClient(std::shared_ptr<host::HostIdentity> identity, std::string endpointMapFile,
                      std::chrono::milliseconds requestBound = kRequestBound);
    // The workstation's own: the operating system's identity and the fixed endpoint map file.
    static PrintServerClient ofWorkstation();

    host::HostIdentity& identity() const { return *identity_; }

    // The URL path of a request: the endpoint map file's entry for the name when it is a path
    // (printservice::isEndpointPath), else "/vantorix/printservice/<name>" and, for an entry that
    // is no path, a log line. Null only when the name is null.
    std::optional<std::string> GetUrlFromLocal(const std::optional<std::string>& name) const;
    // One GET of "http://<server><path>?<query>", or of "<server><path>?<query>" over TLS when the
    // server names https (a failure there is logged with its cause, never retried in plain HTTP);
    // the decoded reply when the status is 200 and the body is JSON with an object or an array at
    // the top, else null.
    std::optional<nlohmann::json> HttpGet(const std::string& name, const ArgumentMap& arguments,
                                          const RequestTarget& target) const;

    // The authentication requests: kAccepted with the reply's printer records, kNoReply or
    // kRefused (printservice/RequestResult.h).
    AuthReply ClientAuthenticationToServerByUserNameAndPassWord(const std::string& userName,
                                                                const std::string& passWord,
                                                                const RequestTarget& target) const;
    AuthReply ClientAuthenticationToServerByDomain(const RequestTarget& target) const;
    AuthReply ClientAuthenticationToServerByMac(const RequestTarget& target) const;
    AuthReply ClientAuthenticationToServerByIP(const RequestTarget& target) const;

private:
    void addMac(ArgumentMap& arguments) const;

    std::shared_ptr<host::HostIdentity> identity_;
    std::string endpointMapFile_;
    std::chrono::milliseconds requestBound_;
};

}  // namespace printservice
