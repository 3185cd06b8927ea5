#include "settings/Aes256Bytes.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

namespace AES256 {
namespace {

constexpr std::size_t kBlockSize = 16;

// The key string is copied with its terminating zero byte into a zeroed 33-byte buffer, of which
// AES-128 takes the first 16 bytes: short keys are filled up with zero bytes, long ones cut.
std::array<unsigned char, 33> keyBuffer(std::string_view key) {
    std::array<unsigned char, 33> buffer{};
    const std::size_t count = std::min(key.size(), buffer.size() - 1);
    std::copy_n(key.begin(), count, buffer.begin());
    return buffer;
}

struct ContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

std::optional<std::vector<std::uint8_t>> run(std::span<const std::uint8_t> input,
                                             std::string_view key, bool encrypt) {
    if (input.size() > INT_MAX - kBlockSize) {
        return std::nullopt;
    }
    const std::unique_ptr<EVP_CIPHER_CTX, ContextFree> context(EVP_CIPHER_CTX_new());
    const auto keyBytes = keyBuffer(key);
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, keyBytes.data(),
                                      nullptr, encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }

    // Padding adds at most one block and deciphering never grows the data, so one allocation of
    // n + 16 bytes holds every result; it is only shrunk afterwards.
    std::vector<std::uint8_t> output(input.size() + kBlockSize);
    int updated = 0;
    int finished = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &updated, input.data(),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), output.data() + updated, &finished) != 1) {
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(updated) + static_cast<std::size_t>(finished));
    return output;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> aes256_encrypt(std::span<const std::uint8_t> bytes,
                                                        std::string_view key) {
    return run(bytes, key, true);
}

std::optional<std::vector<std::uint8_t>> aes256_decrypt(std::span<const std::uint8_t> bytes,
                                                        std::string_view key) {
    return run(bytes, key, false);
}

}  // namespace AES256
