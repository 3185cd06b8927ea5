// The stored password text, deciphered as the window does at start.
#include <cstdlib>

#include "settings/Aes256Text.h"
#include "settings/SettingsKeys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    AES256::hexTextBytes(text);
    const auto password = AES256::aes256_decrypt(text, kPasswordKey);
    if (!password) {
        return 0;
    }
    // A password read from a file is saved again on the next login, and must read back the same.
    const auto stored = AES256::aes256_encrypt(*password, kPasswordKey);
    if (!stored || AES256::aes256_decrypt(*stored, kPasswordKey) != password) {
        std::abort();
    }
    return 0;
}
