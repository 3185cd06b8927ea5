#include "settings/Aes256Bytes.h"

// The block cipher itself, not the EVP layer: on its first use EVP loads and sets up OpenSSL's
// provider machinery (about 2 MiB and a millisecond, paid before the first frame of a window whose
// settings hold an enciphered password) only to run AES-128 over a few blocks.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/aes.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <array>

namespace AES256 {
namespace {

constexpr std::size_t kBlockSize = 16;
constexpr int kKeyBits = 128;

// The key string is copied with its terminating zero byte into a zeroed 33-byte buffer, of which
// AES-128 takes the first 16 bytes: short keys are filled up with zero bytes, long ones cut.
std::array<unsigned char, 33> keyBuffer(std::string_view key) {
    std::array<unsigned char, 33> buffer{};
    const std::size_t count = std::min(key.size(), buffer.size() - 1);
    std::copy_n(key.begin(), count, buffer.begin());
    return buffer;
}

// Runs every block of data through the cipher in place, electronic-codebook fashion.
void eachBlock(std::vector<std::uint8_t>& data, std::string_view key, bool encrypt) {
    const auto keyBytes = keyBuffer(key);
    AES_KEY schedule;
    if (encrypt) {
        AES_set_encrypt_key(keyBytes.data(), kKeyBits, &schedule);
    } else {
        AES_set_decrypt_key(keyBytes.data(), kKeyBits, &schedule);
    }
    for (std::size_t offset = 0; offset < data.size(); offset += kBlockSize) {
        AES_ecb_encrypt(data.data() + offset, data.data() + offset, &schedule,
                        encrypt ? AES_ENCRYPT : AES_DECRYPT);
    }
    OPENSSL_cleanse(&schedule, sizeof schedule);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> aes256_encrypt(std::span<const std::uint8_t> bytes,
                                                        std::string_view key) {
    // PKCS#7: 1 to 16 bytes, each holding their count, so a full last block gets a block more.
    const std::size_t padding = kBlockSize - bytes.size() % kBlockSize;
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    data.resize(bytes.size() + padding, static_cast<std::uint8_t>(padding));
    eachBlock(data, key, true);
    return data;
}

std::optional<std::vector<std::uint8_t>> aes256_decrypt(std::span<const std::uint8_t> bytes,
                                                        std::string_view key) {
    if (bytes.empty() || bytes.size() % kBlockSize != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    eachBlock(data, key, false);
    const std::size_t padding = data.back();
    if (padding == 0 || padding > kBlockSize ||
        !std::all_of(data.end() - static_cast<std::ptrdiff_t>(padding), data.end(),
                     [padding](std::uint8_t byte) { return byte == padding; })) {
        return std::nullopt;
    }
    data.resize(data.size() - padding);
    return data;
}

}  // namespace AES256
