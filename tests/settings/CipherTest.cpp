/*
 * Checks the AES256 cipher at two layers: a text layer that turns UTF-8 text into lowercase hex
 * and back, and a byte layer over raw byte vectors. Vectors read from a fixture pin the exact
 * output, and the other tests pin sizes, lenient hex reading, PKCS#7 padding checks, key handling
 * and refusal of text that is not UTF-8. Every failure reaches the caller as an empty optional.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <concepts>
#include <nlohmann/json.hpp>
#include <numeric>

#include "settings/Aes256Bytes.h"
#include "settings/Aes256Text.h"
#include "settings/SettingsKeys.h"
#include "support/TestSupport.h"

using AES256::aes256_decrypt;
using AES256::aes256_encrypt;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Each argument kind a caller may hold must pick exactly one layer; an ambiguous call would make
// the requirement unsatisfied instead of failing somewhere else.
template <typename T, typename Result>
concept EnciphersTo = requires(T value) {
    { aes256_encrypt(value, kPasswordKey) } -> std::same_as<std::optional<Result>>;
    { aes256_decrypt(value, kPasswordKey) } -> std::same_as<std::optional<Result>>;
};
// These are checked at compile time, so an overload change that makes one of these argument kinds
// ambiguous or return the other layer's type stops the build; a three-letter literal such as "abc"
// is const char (&)[4].
static_assert(EnciphersTo<std::string, std::string>);
static_assert(EnciphersTo<const std::string&, std::string>);
static_assert(EnciphersTo<const char*, std::string>);
static_assert(EnciphersTo<const char (&)[4], std::string>);
static_assert(EnciphersTo<std::string_view, std::string>);
static_assert(EnciphersTo<Bytes, Bytes>);
static_assert(EnciphersTo<const Bytes&, Bytes>);
static_assert(EnciphersTo<std::span<const std::uint8_t>, Bytes>);

// Reads two digits at a time with stoi in base 16, so an odd last digit is dropped ("abc" gives
// {0xab}); stoi throws on a pair with no digit, so this is only fed well-formed hex.
Bytes fromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// High nibble first, always lowercase: 0xA7 becomes "a7".
std::string toHex(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : bytes) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0x0F];
    }
    return hex;
}

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Each char is cast to unsigned char because std::toupper is undefined for negative values, which
// UTF-8 bytes above 0x7F are as plain char.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The fixture is parsed again on every call; at() throws if the "vectors" key is missing.
nlohmann::json vectors() {
    return nlohmann::json::parse(readFile(fixture("cipher-vectors.json"))).at("vectors");
}

}  // namespace

TEST(Cipher, MatchesIndependentlyMadeVectors) {
    ASSERT_FALSE(vectors().empty());
    for (const auto& vector : vectors()) {
        SCOPED_TRACE(vector.at("name").get<std::string>());
        const auto key = vector.at("key").get<std::string>();
        const auto text = vector.at("text").get<std::string>();
        const auto cipherHex = vector.at("cipherHex").get<std::string>();
        const auto rawKey = fromHex(vector.at("keyHex").get<std::string>());

        EXPECT_EQ(aes256_encrypt(text, key), cipherHex);
        EXPECT_EQ(aes256_encrypt(bytesOf(text), key), fromHex(cipherHex));
        // The 16 key bytes themselves, zero bytes included, are an equivalent key string.
        EXPECT_EQ(aes256_encrypt(text, std::string(rawKey.begin(), rawKey.end())), cipherHex);
        EXPECT_EQ(aes256_decrypt(fromHex(cipherHex), key), bytesOf(text));
        // The text layer reads an empty plain text back as null even though it enciphers it, as
        // EmptyTextIsOneBlockOfPaddingAndReadsBackAsNull shows.
        EXPECT_EQ(aes256_decrypt(cipherHex, key),
                  text.empty() ? std::nullopt : std::optional<std::string>(text));
    }
}

// Hex length is 32 digits per 16-byte block, and the UTF-8 byte count decides it: five three-byte
// characters are 15 bytes, so one padding byte gives 32 digits, while one more ASCII digit makes
// 16 bytes and adds a whole padding block, giving 64.
TEST(Cipher, TextRoundTripsWithOneBlockPerStartedSixteenBytes) {
    const struct {
        std::string text;
        std::size_t hexLength;
    } cases[] = {
        {"a", 32},
        {"Printer-Pass15!", 32},
        {"0123456789abcdef", 64},
        {"打印机密码", 32},
        {"打印机密码1", 64},
        {std::string(31, 'x'), 64},
        {std::string(32, 'x'), 96},
        {"p@ss word\t\"'\\%", 32},
        {"\xF0\x9F\x96\xA8 printer", 32},
    };
    for (const auto& c : cases) {
        const auto hex = aes256_encrypt(c.text, kPasswordKey);
        ASSERT_TRUE(hex) << c.text;
        EXPECT_EQ(hex->size(), c.hexLength) << c.text;
        EXPECT_EQ(hex->find_first_not_of("0123456789abcdef"), std::string::npos) << *hex;
        EXPECT_EQ(aes256_decrypt(*hex, kPasswordKey), c.text);
    }
}

// every holds each value from 0 to 255; Bytes(16, 16) is a full block whose bytes look like
// padding themselves. The expected size is (n/16+1)*16: 0 or 1 byte gives 16, 16 bytes give 32,
// 256 give 272.
TEST(Cipher, BytesRoundTripAtTheByteLayer) {
    Bytes every(256);
    std::iota(every.begin(), every.end(), 0);
    for (const Bytes& plain : {Bytes{}, Bytes{0}, Bytes(16, 16), every}) {
        const auto cipher = aes256_encrypt(plain, kPasswordKey);
        ASSERT_TRUE(cipher);
        EXPECT_EQ(cipher->size(), (plain.size() / 16 + 1) * 16);
        EXPECT_EQ(aes256_decrypt(*cipher, kPasswordKey), plain);
    }
}

// An empty text still gets one full block of padding, which the byte layer reads back as empty
// while the text layer reads it as null.
TEST(Cipher, EmptyTextIsOneBlockOfPaddingAndReadsBackAsNull) {
    const auto hex = aes256_encrypt("", kPasswordKey);
    ASSERT_TRUE(hex);
    EXPECT_EQ(hex->size(), 32u);
    EXPECT_EQ(aes256_decrypt(fromHex(*hex), kPasswordKey), Bytes{});
    EXPECT_EQ(aes256_decrypt(*hex, kPasswordKey), std::nullopt);
}

// Each pair reads like strtol: leading blanks and a sign are allowed, reading stops at the first
// non-hex character, and a pair with no digit gives 0. A negative value wraps into a byte: "-1" is
// -1, giving 255, and "-f" is -15, giving 241.
TEST(Cipher, HexPairsAreReadLikeStrtolInBaseSixteen) {
    const struct {
        const char* hex;
        Bytes bytes;
    } cases[] = {
        {"3f", {63}},
        {"3F", {63}},
        {"3g", {3}},
        {"g3", {0}},
        {"-1", {255}},
        {"-f", {241}},
        {"+a", {10}},
        {" 7", {7}},
        {"\t-", {0}},
        {"0x", {0}},
        {"x1", {0}},
        {"00ff80", {0, 255, 128}},
        {"abc", {0xab}},
        {"a", {}},
        {"", {}},
        // Characters are UTF-16 code units cut to their low 8 bits: U+0146 stands for 'F' (0x46),
        // U+00E9 is one character, and U+1F5A8 is two (0xD83D 0xDDA8: '=' and 0xA8).
        {"\xC5\x86"
         "1",
         {0xF1}},
        {"\xC3\xA9", {}},
        {"\xF0\x9F\x96\xA8", {0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AES256::hexTextBytes(c.hex), c.bytes) << c.hex;
    }
    // A lone 0xFF byte is never valid UTF-8, and the whole input then gives null, not the bytes
    // read before it.
    EXPECT_EQ(AES256::hexTextBytes("3f\xFF"), std::nullopt);
}

TEST(Cipher, LenientHexFormsReadLikeTheStoredForm) {
    const std::string text = "打印123";
    const auto hex = aes256_encrypt(text, kPasswordKey);
    ASSERT_TRUE(hex);
    // The wide form below needs an 'f' to swap; another text might have no 'f' in its hex.
    ASSERT_NE(hex->find('f'), std::string::npos) << "pick a text whose hex form has an 'f'";
    std::string wide = *hex;
    wide.replace(wide.find('f'), 1, "\xC5\x86");

    // Upper case reads the same; a trailing "7" or "z" makes the length odd and is dropped; U+0146
    // reads as 'F'.
    for (const std::string& form : {upper(*hex), *hex + "7", upper(*hex) + "z", wide}) {
        EXPECT_EQ(aes256_decrypt(form, kPasswordKey), text) << form;
    }
}

TEST(Cipher, MalformedCipherTextReadsAsNull) {
    // A 16-byte text gives two blocks, 64 hex digits.
    const auto hex = *aes256_encrypt("0123456789abcdef", kPasswordKey);
    auto badPadding = fromHex(hex);
    badPadding.back() ^= 0x01;
    // None of these is a whole number of blocks: 30 or 31 digits make 15 bytes, 48 make 24, 62
    // make 31, and "a" makes none.
    for (const std::string& form : {std::string{}, std::string("a"), hex.substr(0, 30),
                                    hex.substr(0, 31), hex.substr(0, 48), hex.substr(0, 62)}) {
        EXPECT_EQ(aes256_decrypt(form, kPasswordKey), std::nullopt) << form;
    }
    for (const Bytes& bytes : {Bytes{}, fromHex(hex.substr(0, 30)), badPadding}) {
        EXPECT_EQ(aes256_decrypt(bytes, kPasswordKey), std::nullopt) << bytes.size();
    }
}

// One enciphered block whose plain bytes end as given: the first block of a 16-byte text's cipher,
// read alone, is that text, so its end must pass as PKCS#7 padding or be refused.
TEST(Cipher, OnlyCompletePaddingIsStripped) {
    // kept is how many leading plain bytes must come back; an empty optional means the block must
    // be refused.
    struct Case {
        Bytes end;
        std::optional<size_t> kept;
    };
    // Refused cases include a zero pad byte, a pad value above 16, and a final count whose earlier
    // bytes differ, such as 02 03 03 or 0x0F ahead of fifteen 0x10 bytes.
    const Case cases[] = {
        {{0x01}, 15},
        {{0x02, 0x02}, 14},
        {Bytes(16, 0x10), 0},
        {{0x00}, std::nullopt},
        {{0x11}, std::nullopt},
        {{0xFF}, std::nullopt},
        {{0x01, 0x02}, std::nullopt},
        {{0x03, 0x02, 0x03, 0x03}, std::nullopt},
        {{0x0F, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10,
          0x10},
         std::nullopt},
    };
    for (const Case& c : cases) {
        // The fill is sized so that the plain bytes make exactly one block.
        Bytes plain(16 - c.end.size(), 'x');
        plain.insert(plain.end(), c.end.begin(), c.end.end());
        const auto cipher = aes256_encrypt(plain, kPasswordKey);
        ASSERT_TRUE(cipher);
        // Only the first block is kept; the second is the padding block the 16-byte input adds.
        const Bytes firstBlock(cipher->begin(), cipher->begin() + 16);
        const auto expected =
            c.kept ? std::optional(Bytes(plain.begin(), plain.begin() + *c.kept)) : std::nullopt;
        EXPECT_EQ(aes256_decrypt(firstBlock, kPasswordKey), expected) << toHex(c.end);
    }
}

TEST(Cipher, WrongKeyOrBytesThatAreNotTextReadAsNull) {
    for (const auto& vector : vectors()) {
        const auto cipherHex = vector.at("cipherHex").get<std::string>();
        // The "?" prefix shifts every key byte, so the first 16 bytes change.
        const auto wrongKey = "?" + vector.at("key").get<std::string>();
        EXPECT_EQ(aes256_decrypt(cipherHex, wrongKey), std::nullopt) << cipherHex;
    }
    // When a wrong key happens to leave valid padding, what remains is rarely UTF-8; such bytes
    // must not come back as a text.
    const Bytes notUtf8 = {'p', 0xC3, 0x28, 0xFF};
    // 0xC3 must be followed by a byte from 0x80 to 0xBF, and 0x28 is not one.
    const auto cipher = aes256_encrypt(notUtf8, kPasswordKey);
    ASSERT_TRUE(cipher);
    EXPECT_EQ(aes256_decrypt(*cipher, kPasswordKey), notUtf8);
    EXPECT_EQ(aes256_decrypt(toHex(*cipher), kPasswordKey), std::nullopt);
}

// Keys longer than 16 bytes are cut to 16, and shorter keys act as if filled out with zero bytes.
TEST(Cipher, OnlyTheFirstSixteenKeyBytesCount) {
    const std::string text = "打印123";
    const auto reference = aes256_encrypt(text, "0123456789abcdef");
    for (const char* key : {"0123456789abcdefX", "0123456789abcdefYYYYYYYYYYYYYYYY",
                            "0123456789abcdef0123456789abcdef"}) {
        EXPECT_EQ(aes256_encrypt(text, key), reference) << key;
    }
    // A change in the sixteenth byte alone changes the output.
    EXPECT_NE(aes256_encrypt(text, "0123456789abcdeX"), reference);
    EXPECT_EQ(aes256_encrypt(text, std::string("short\0\0", 7)), aes256_encrypt(text, "short"));
    EXPECT_NE(aes256_encrypt(text, "short"), aes256_encrypt(text, "shorT"));
}

TEST(Cipher, TextThatIsNotUtf8IsNotEnciphered) {
    // A lone 0xFF, a two-byte sequence cut short, an encoded surrogate, and an overlong form of
    // '/'.
    for (const char* text : {"\xFF", "ab\xC3", "\xED\xA0\x80", "\xC0\xAF"}) {
        EXPECT_EQ(aes256_encrypt(text, kPasswordKey), std::nullopt) << text;
    }
}
