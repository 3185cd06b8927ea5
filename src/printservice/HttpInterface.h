#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "host/HostIdentity.h"
#include "printservice/RequestResult.h"

// Argument map of one request: key = value pairs of the query. Keys go into the URL as they are,
// values percent-encoded.
using ArgumentMap = std::map<std::string, std::string>;

// The print server client. Class operations only; its state (the server address, the printer list
// the window shows) is process-wide and safe to use from several threads.
class HttpInterface {
public:
    HttpInterface() = delete;

    // How long one request may take, from the start of HttpGet to the decoded reply.
    static constexpr std::chrono::milliseconds kRequestBound{9000};

    // Where one request goes, and what can cancel it.
    struct RequestTarget {
        // host[:port]; nothing sends no request.
        std::optional<std::string> server;
        // Once it turns true the request ends within milliseconds, as one without a reply; null
        // when nothing cancels it.
        const std::atomic<bool>* cancelled = nullptr;
    };

    // Request layer. The server address last set is the target of the operations below that are
    // not given one.
    static void SetServerIp(std::string address);
    static RequestTarget recordedTarget();
    // The URL path of a request: the endpoint map file's entry for the name when it is a path
    // (printservice::isEndpointPath), else "/vantorix/printservice/<name>" and, for an entry that
    // is no path, a log line. Null only when the name is null.
    static std::optional<std::string> GetUrlFromLocal(const std::optional<std::string>& name);
    // One GET of "http://<server><path>?<query>"; the decoded reply when the status is 200 and the
    // body is JSON with an object or an array at the top, else null.
    static std::optional<nlohmann::json> HttpGet(const std::string& name,
                                                 const ArgumentMap& arguments);
    static std::optional<nlohmann::json> HttpGet(const std::string& name,
                                                 const ArgumentMap& arguments,
                                                 const RequestTarget& target);

    // Authentication requests: printservice::kAccepted, kNoReply or kRefused
    // (printservice/RequestResult.h). Sent to the recorded server, an accepted request makes the
    // reply's printer records the printer list; given a target, the request returns them with its
    // result and changes nothing.
    static int32_t ClientAuthenticationToServerByUserNameAndPassWord(const std::string& userName,
                                                                     const std::string& passWord);
    static printservice::AuthReply ClientAuthenticationToServerByUserNameAndPassWord(
        const std::string& userName, const std::string& passWord, const RequestTarget& target);
    static int32_t ClientAuthenticationToServerByDomain();
    static printservice::AuthReply ClientAuthenticationToServerByDomain(
        const RequestTarget& target);
    static int32_t ClientAuthenticationToServerByMac();
    static printservice::AuthReply ClientAuthenticationToServerByMac(const RequestTarget& target);
    static int32_t ClientAuthenticationToServerByIP();
    static printservice::AuthReply ClientAuthenticationToServerByIP(const RequestTarget& target);
    // The printer records the window shows, those of the latest accepted authentication; null when
    // there are none. The window's controller sets them.
    static std::shared_ptr<const nlohmann::json> GetPrinterList();
    static void SetPrinterList(std::shared_ptr<const nlohmann::json> printers);

    // Host identity, as the installed host::HostIdentity reports it.
    static std::optional<std::string> GetMacAddress();
    static std::optional<std::string> getIpAddresses();
    static std::optional<host::DomainUser> GetDomainAndUserName();

    // The login settings file's root dictionary as stored (the password stays enciphered).
    static std::optional<nlohmann::json> GetUserNameAndPasswdFromFile();

    // Conversions. The client itself calls none of these three; they are kept because the
    // print service's published client interface offers them.
    // MD5 of the text's UTF-8 bytes up to the first NUL, as 32 upper-case hexadecimal digits.
    static std::string md5(std::string_view text);
    // Pretty-printed JSON of a dictionary or array; null (and a log line) when it cannot be
    // encoded.
    static std::optional<std::string> DataTOjsonString(const nlohmann::json& value);
    // "key=value" tokens separated by single spaces, with the print-preset orientation defaulting
    // to "1".
    static std::map<std::string, std::string> AttributeDataParse(
        const std::optional<std::string>& text);

    // Test seams. The program keeps the bound of kRequestBound.
    static void setRequestBound(std::chrono::milliseconds bound);
    // The server address and the printer list back to null, the bound back to kRequestBound.
    static void resetForTesting();
};

// Percent-encoding of the text's UTF-8 bytes up to the first NUL: the RFC 3986 unreserved
// characters stay, every other byte becomes "%XX" in upper-case hexadecimal.
std::string URLEncodedString(std::string_view text);
