/*
 * Text helpers of HttpInterface: an MD5 digest as uppercase hex, a JSON object or array as
 * indented text, and a parser of space-separated key=value attributes that always supplies an
 * orientation entry.
 */
#include <openssl/evp.h>

#include <vector>

#include "common/Log.h"
#include "printservice/HttpInterface.h"

namespace {

constexpr const char* kOrientationKey = "com.apple.print.preset.Orientation..n.";

// The pieces of text between separators, empty pieces included.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return pieces;
        }
        start = end + 1;
    }
}

}  // namespace

std::string HttpInterface::md5(std::string_view text) {
    // Only the bytes before the first NUL are hashed, so "ab\0cd" is digested as "ab".
    const std::string_view bytes = text.substr(0, text.find('\0'));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        return {};
    }
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // Each digest byte becomes two uppercase hex digits, 0x3F as "3F", so MD5's 16 bytes give
        // 32 characters.
        hex += kHexDigits[digest[i] >> 4];
        hex += kHexDigits[digest[i] & 0x0F];
    }
    return hex;
}

std::optional<std::string> HttpInterface::DataTOjsonString(const nlohmann::json& value) {
    if (!value.is_object() && !value.is_array()) {
        Log("Got an error: %@", {"the top level is neither a dictionary nor an array"});
        return std::nullopt;
    }
    try {
        // The output is indented four spaces with non-ASCII kept as UTF-8; strict handling throws
        // on invalid UTF-8, which ends in nullopt.
        return value.dump(4, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::exception& error) {
        Log("Got an error: %@", {error.what()});
        return std::nullopt;
    }
}

std::map<std::string, std::string> HttpInterface::AttributeDataParse(
    const std::optional<std::string>& text) {
    std::map<std::string, std::string> attributes;
    if (text) {
        for (const auto token : splitAt(*text, ' ')) {
            const auto pieces = splitAt(token, '=');
            // A token without '=' is skipped and one like "a=b=c" keeps only "b", so "x=1 y" gives
            // just x.
            if (pieces.size() > 1) {
                attributes[std::string(pieces[0])] = std::string(pieces[1]);
            }
        }
    }
    const auto orientation = attributes.find(kOrientationKey);
    // A missing or empty orientation is set to "1", even when the text is nullopt.
    if (orientation == attributes.end() || orientation->second.empty()) {
        attributes.insert_or_assign(kOrientationKey, std::string("1"));
    }
    return attributes;
}
