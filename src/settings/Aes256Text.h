#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text layer of the password cipher: a password is stored as the lower-case hex form of the
// cipher of its UTF-8 bytes (see Aes256Bytes.h for the cipher and the key).
namespace AES256 {

// The hex form of the text's cipher: 32 characters for every started 16 bytes, and 32 for the
// empty text. Null for a text that is not valid UTF-8, which could never be read back.
std::optional<std::string> aes256_encrypt(std::string_view text, std::string_view key);

// The text back from its hex form, read as hexTextBytes reads it. Null when deciphering fails,
// yields no bytes at all, or yields bytes that are not UTF-8.
std::optional<std::string> aes256_decrypt(std::string_view hexText, std::string_view key);

// The bytes a stored hex text stands for, read leniently as they always have been: characters are
// UTF-16 code units cut to their low 8 bits, an odd last one is ignored, and each pair is read
// like strtol in base 16 in the C locale (leading white space, a sign, digits of either case up to
// the first non-digit; no digit gives 0), keeping the low 8 bits. So "3g" is 3, "g3" 0, "-1" 255.
// Null only for a hex text that is not valid UTF-8.
std::optional<std::vector<std::uint8_t>> hexTextBytes(std::string_view hexText);

}  // namespace AES256
