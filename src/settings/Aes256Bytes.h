#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The byte layer of the password cipher: AES-128 in electronic-codebook mode with PKCS#7 padding.
// The AES key is the key string's first 16 UTF-8 bytes, filled up with zero bytes; bytes from
// the 17th on have no effect. The stored password depends on every one of these details.
namespace AES256 {

// n plaintext bytes give (n / 16 + 1) * 16 cipher bytes. Never null; the optional keeps the
// signature of aes256_decrypt.
std::optional<std::vector<std::uint8_t>> aes256_encrypt(std::span<const std::uint8_t> bytes,
                                                        std::string_view key);

// The plaintext without its padding; null when the length is not a positive multiple of 16 or
// the last block does not end in valid padding.
std::optional<std::vector<std::uint8_t>> aes256_decrypt(std::span<const std::uint8_t> bytes,
                                                        std::string_view key);

}  // namespace AES256
