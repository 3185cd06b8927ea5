#include "printservice/RequestUrl.h"

#include <algorithm>

#include "printservice/ServerAddress.h"

namespace printservice {

bool isEndpointPath(std::string_view value) {
    // Bytes from 0x80 up are left to UTF-8 text, apart from the C1 controls U+0080 to U+009F
    // (C2 80 to C2 9F).
    for (size_t i = 0; i < value.size(); ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        const bool c1 =
            byte == 0xC2 && i + 1 < value.size() && static_cast<unsigned char>(value[i + 1]) < 0xA0;
        if (byte <= 0x20 || byte == 0x7F || byte == '?' || byte == '#' || c1) {
            return false;
        }
    }
    return !value.empty() && value.front() == '/';
}

std::string requestUrl(std::string_view server, std::string_view path, std::string_view query) {
    std::string url = isHttpsAddress(server) ? "" : "http://";
    url.append(server).append(path).append("?").append(query);
    return url;
}

}  // namespace printservice
