#include "settings/Aes256Text.h"

#include <span>

#include "common/HexDigit.h"
#include "settings/Aes256Bytes.h"

namespace AES256 {
namespace {

// Decodes the code point that starts at `pos` and moves past it. Null for a malformed or
// overlong sequence, a surrogate, or a value beyond U+10FFFF.
std::optional<char32_t> nextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1Fu;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0Fu;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07u;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - pos < length) {
        return std::nullopt;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    pos += length;
    return value;
}

bool isUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        if (!nextCodePoint(text, pos)) {
            return false;
        }
    }
    return true;
}

// The text's code points as UTF-16 code units, each cut to its low 8 bits.
std::optional<std::string> lowBytesOfUtf16Units(std::string_view text) {
    const auto low = [](char32_t unit) { return static_cast<char>(unit & 0xFFu); };
    std::string units;
    units.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto codePoint = nextCodePoint(text, pos);
        if (!codePoint) {
            return std::nullopt;
        }
        if (*codePoint < 0x10000) {
            units.push_back(low(*codePoint));
        } else {
            const char32_t offset = *codePoint - 0x10000;
            units.push_back(low(0xD800 + (offset >> 10)));
            units.push_back(low(0xDC00 + (offset & 0x3FF)));
        }
    }
    return units;
}

bool isCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// strtol in base 16 on the two characters, in the C locale whatever the process locale is, cut to
// the low 8 bits. A "0x" prefix would need a digit after it, which two characters leave no room
// for, so "0x" reads as the digit 0 like strtol reads it.
std::uint8_t pairValue(char first, char second) {
    const char pair[] = {first, second};
    std::size_t i = 0;
    while (i < 2 && isCSpace(pair[i])) {
        ++i;
    }
    bool negative = false;
    if (i < 2 && (pair[i] == '+' || pair[i] == '-')) {
        negative = pair[i] == '-';
        ++i;
    }
    unsigned value = 0;
    for (; i < 2 && hexDigitValue(pair[i]) >= 0; ++i) {
        value = value * 16 + static_cast<unsigned>(hexDigitValue(pair[i]));
    }
    return static_cast<std::uint8_t>((negative ? 0u - value : value) & 0xFFu);
}

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::optional<std::vector<std::uint8_t>> hexTextBytes(std::string_view hexText) {
    const auto units = lowBytesOfUtf16Units(hexText);
    if (!units) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(units->size() / 2);
    for (std::size_t i = 0; i + 1 < units->size(); i += 2) {
        bytes.push_back(pairValue((*units)[i], (*units)[i + 1]));
    }
    return bytes;
}

std::optional<std::string> aes256_encrypt(std::string_view text, std::string_view key) {
    if (!isUtf8(text)) {
        return std::nullopt;
    }
    const auto cipher = aes256_encrypt(bytesOf(text), key);
    if (!cipher || cipher->empty()) {
        return std::nullopt;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(cipher->size() * 2);
    for (const std::uint8_t byte : *cipher) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    return hex;
}

std::optional<std::string> aes256_decrypt(std::string_view hexText, std::string_view key) {
    const auto bytes = hexTextBytes(hexText);
    if (!bytes) {
        return std::nullopt;
    }
    const auto plain = aes256_decrypt(std::span<const std::uint8_t>(*bytes), key);
    if (!plain || plain->empty()) {
        return std::nullopt;
    }
    std::string text(plain->begin(), plain->end());
    if (!isUtf8(text)) {
        return std::nullopt;
    }
    return text;
}

}  // namespace AES256
