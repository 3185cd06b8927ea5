#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "host/HostIdentity.h"
#include "printservice/PrintServerClient.h"

// The print server client's class operations, which act as the program's own print server
// client (PrintServerClient over the workstation's identity and the fixed endpoint map file) with
// the process-wide server address and printer list below. The window's controller is given a
// client of its own and records what it sends and shows here.
class HttpInterface {
public:
    HttpInterface() = delete;

    // Request layer. The server address last set is the target of the operations below.
    static void SetServerIp(std::string address);
    static std::optional<std::string> GetUrlFromLocal(const std::optional<std::string>& name);
    static std::optional<nlohmann::json> HttpGet(const std::string& name,
                                                 const ArgumentMap& arguments);

    // Authentication requests to the recorded server: printservice::kAccepted, kNoReply or
    // kRefused (printservice/RequestResult.h). An accepted request makes the reply's printer
    // records the printer list.
    static int32_t ClientAuthenticationToServerByUserNameAndPassWord(const std::string& userName,
                                                                     const std::string& passWord);
    static int32_t ClientAuthenticationToServerByDomain();
    static int32_t ClientAuthenticationToServerByMac();
    static int32_t ClientAuthenticationToServerByIP();
    // The printer records the window shows, those of the latest accepted authentication; null when
    // there are none. The window's controller sets them.
    static std::shared_ptr<const nlohmann::json> GetPrinterList();
    static void SetPrinterList(std::shared_ptr<const nlohmann::json> printers);

    // The workstation's identity, as the operating system reports it.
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
};

// Percent-encoding of the text's UTF-8 bytes up to the first NUL: the RFC 3986 unreserved
// characters stay, every other byte becomes "%XX" in upper-case hexadecimal.
std::string URLEncodedString(std::string_view text);
