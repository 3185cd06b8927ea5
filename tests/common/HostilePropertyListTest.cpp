// Property lists that the parser cannot take safely, found by fuzzing and by reading its limits:
// each is refused like any damaged file, and the process carries on.
#include <gtest/gtest.h>

#include "common/BinaryPropertyListCheck.h"
#include "common/PropertyList.h"
#include "support/TestSupport.h"

namespace {

std::string bigEndian(uint64_t value, int width) {
    std::string bytes;
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) {
        bytes += static_cast<char>((value >> shift) & 0xFF);
    }
    return bytes;
}

std::string ref(uint64_t index) {
    return bigEndian(index, 4);
}

// A binary property list of encoded objects, object 0 the root, offsets and references four bytes
// wide.
std::string binaryList(const std::vector<std::string>& objects) {
    std::string body = "bplist00";
    std::string table;
    for (const auto& object : objects) {
        table += bigEndian(body.size(), 4);
        body += object;
    }
    const size_t tableOffset = body.size();
    return body + table + std::string(6, '\0') + "\x04\x04" + bigEndian(objects.size(), 8) +
           bigEndian(0, 8) + bigEndian(tableOffset, 8);
}

// {"k": a_1}, a_i = [a_i+1], a_levels = []: `levels` arrays nested under the root dictionary.
std::string nestedArrays(uint64_t levels) {
    std::vector<std::string> objects = {"\xD1" + ref(1) + ref(2), "\x51k"};
    for (uint64_t i = 1; i < levels; ++i) {
        objects.push_back("\xA1" + ref(i + 2));
    }
    objects.push_back("\xA0");
    return binaryList(objects);
}

}  // namespace

TEST(HostilePropertyList, FilesTheParserCannotTakeAreRefused) {
    // plist-nul-in-text.plist is the fuzzer's input: a settings file with U+0000 inside a text.
    for (const char* name :
         {"plist-nul-in-text.plist", "plist-nul-in-key.plist", "plist-shared-blowup.plist"}) {
        EXPECT_FALSE(plistfile::readDictionary(fixture(name))) << name;
    }
}

TEST(HostilePropertyList, NestingIsBoundedBeforeTheParserRecurses) {
    // The root is level 0: kMaxDepth levels below it read, one more does not, and tens of
    // thousands (more than the parser's recursion survives) are refused without parsing.
    const auto deepest = plistfile::parseDictionary(nestedArrays(plistfile::kMaxDepth));
    ASSERT_TRUE(deepest);
    EXPECT_TRUE(deepest->at("k").is_array());
    EXPECT_FALSE(plistfile::parseDictionary(nestedArrays(plistfile::kMaxDepth + 1)));
    EXPECT_FALSE(plistfile::parseDictionary(nestedArrays(100000)));
}

TEST(HostilePropertyList, SharedValuesWithinTheBoundRead) {
    // A writer may store equal values once and refer to them from every place they occur.
    const std::string shared =
        binaryList({"\xD2" + ref(1) + ref(2) + ref(3) + ref(3),
                    "\x51"
                    "a",
                    "\x51"
                    "b",
                    "\xA2" + ref(4) + ref(4), "\x61" + std::string("\x62\x53", 2)});
    const auto root = plistfile::parseDictionary(shared);
    ASSERT_TRUE(root);
    EXPECT_EQ(*root, (nlohmann::json{{"a", {"打", "打"}}, {"b", {"打", "打"}}}));
}

TEST(HostilePropertyList, LayoutsReadOtherwiseThanTheParserReadsThemAreRefused) {
    const std::string good = nestedArrays(1);
    ASSERT_TRUE(plistfile::binaryListIsSafe(good));
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string oddOffsets = good;
    oddOffsets[oddOffsets.size() - 26] = 3;
    std::string rootOutside = good;
    rootOutside[rootOutside.size() - 9] = 9;
    const Case cases[] = {
        {"offset width 3", oddOffsets},
        {"root beyond the objects", rootOutside},
        {"reference beyond the objects", binaryList({"\xA1" + ref(7)})},
        {"cycle", binaryList({"\xD1" + ref(1) + ref(2), "\x51k", "\xA1" + ref(2)})},
        {"text running past its data", binaryList({"\xD1" + ref(1) + ref(1), "\x6F\x10\x7F"})},
        {"trailer only", std::string("bplist00") + std::string(20, '\0')},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(plistfile::binaryListIsSafe(c.bytes)) << c.name;
        EXPECT_FALSE(plistfile::parseDictionary(c.bytes)) << c.name;
    }
}
