// The typed server address and an endpoint map value, which together make a request's URL. The
// input is the typed text, a NUL, and the map value. Whatever both hold, a URL that is sent goes
// to the typed server: libcurl's own parser finds the typed scheme, host and port in it, and no
// user. An address typed with https gives an https URL, every other address an http URL.
#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "printservice/HttpInterface.h"
#include "printservice/RequestUrl.h"
#include "printservice/ServerAddress.h"

namespace {

struct CurlUrl {
    CURLU* url = curl_url();
    ~CurlUrl() { curl_url_cleanup(url); }

    std::string part(CURLUPart which, unsigned flags = 0) const {
        char* text = nullptr;
        if (curl_url_get(url, which, &text, flags) != CURLUE_OK) {
            return "<none>";
        }
        std::string value(text);
        curl_free(text);
        return value;
    }
};

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

// The same host, however each writes it: letter case of names, the spelling of IPv6 addresses.
bool sameHost(std::string_view typed, std::string_view parsed) {
    if (!typed.empty() && typed.front() == '[') {
        const std::string a(typed.substr(1, typed.size() - 2));
        const std::string b(parsed.size() >= 2 ? parsed.substr(1, parsed.size() - 2) : "");
        in6_addr first{};
        in6_addr second{};
        return inet_pton(AF_INET6, a.c_str(), &first) == 1 &&
               inet_pton(AF_INET6, b.c_str(), &second) == 1 &&
               std::equal(std::begin(first.s6_addr), std::end(first.s6_addr),
                          std::begin(second.s6_addr));
    }
    return std::equal(typed.begin(), typed.end(), parsed.begin(), parsed.end(),
                      [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

std::string_view trimmedFront(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        text.remove_prefix(1);
    }
    return text;
}

bool startsWithHttps(std::string_view text) {
    constexpr std::string_view kHttps = "https://";
    return text.size() >= kHttps.size() &&
           std::equal(kHttps.begin(), kHttps.end(), text.begin(),
                      [](char x, char y) { return x == std::tolower(y); });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietProcess();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    const std::string_view typed = input.substr(0, cut);
    const std::string value(cut == std::string_view::npos ? "" : input.substr(cut + 1));

    const auto server = printservice::serverAddressOf(typed);
    if (!server) {
        return 0;  // nothing is sent
    }
    const std::string path =
        printservice::isEndpointPath(value) ? value : "/vantorix/printservice/authByIP";
    const std::string url =
        printservice::requestUrl(*server, path, "mac=" + URLEncodedString(value));

    // The typed scheme, host and port: the port follows the last ":" after the host (after "]" for
    // IPv6).
    const bool https = printservice::isHttpsAddress(*server);
    require(https == startsWithHttps(trimmedFront(printservice::asciiFormOf(typed))));
    const std::string hostAndPort = server->substr(https ? std::string_view("https://").size() : 0);
    const size_t hostEnd =
        hostAndPort.front() == '[' ? hostAndPort.find(']') + 1 : hostAndPort.find(':');
    const std::string host = hostAndPort.substr(0, hostEnd);
    const std::string port =
        hostEnd < hostAndPort.size() ? hostAndPort.substr(hostEnd + 1) : (https ? "443" : "80");

    CurlUrl parsed;
    if (curl_url_set(parsed.url, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return 0;  // libcurl sends nothing for a URL it cannot parse
    }
    require(sameHost(host, parsed.part(CURLUPART_HOST)));
    require(std::stoi(parsed.part(CURLUPART_PORT, CURLU_DEFAULT_PORT)) == std::stoi(port));
    require(parsed.part(CURLUPART_USER) == "<none>");
    require(parsed.part(CURLUPART_SCHEME) == (https ? "https" : "http"));
    return 0;
}
