// Property lists that the parser cannot take safely, found by fuzzing and by reading its limits:
// each is refused like any damaged file, and the process carries on.
#include <gtest/gtest.h>

#include "common/BinaryPropertyListCheck.h"
#include "common/PropertyList.h"
#include "support/HostilePropertyLists.h"
#include "support/TestSupport.h"

TEST(HostilePropertyList, FilesTheParserCannotTakeAreRefused) {
    // plist-nul-in-text.plist is the fuzzer's input: a settings file with U+0000 inside a text.
    for (const char* name :
         {"plist-nul-in-text.plist", "plist-nul-in-key.plist", "plist-shared-blowup.plist"}) {
        EXPECT_FALSE(plistfile::readDictionary(fixture(name))) << name;
    }
}

TEST(HostilePropertyList, NestingIsBoundedBeforeTheParserRecurses) {
    // The root is level 0: kMaxDepth levels below it read, one more does not, and tens of
    // thousands (more than freeing or writing the values survives) are refused without parsing.
    using Nested = std::string (*)(uint64_t, const std::string&);
    for (const auto& [form, nested] : {std::pair<const char*, Nested>{"binary", nestedBinaryArrays},
                                       std::pair<const char*, Nested>{"XML", nestedXmlArrays}}) {
        SCOPED_TRACE(form);
        const auto deepest = plistfile::parseDictionary(nested(plistfile::kMaxDepth, "k"));
        ASSERT_TRUE(deepest);
        EXPECT_TRUE(deepest->at("k").is_array());
        EXPECT_FALSE(plistfile::parseDictionary(nested(plistfile::kMaxDepth + 1, "k")));
        EXPECT_FALSE(plistfile::parseDictionary(nested(100000, "k")));
    }
}

TEST(HostilePropertyList, XmlNestingCountsWhatTheParserNestsAndNothingElse) {
    std::string deepInComment = "<!--";
    std::string deepInText;
    for (int i = 0; i < 100; ++i) {
        deepInComment += "<array>";
        deepInText += "&lt;array&gt;";
    }
    deepInComment += "-->";
    std::string flat;
    std::string deepDictionaries;
    for (int i = 0; i < 100; ++i) {
        flat += "<array/><string>x</string><array></array>";
        deepDictionaries.insert(0, "<dict><key>a</key>");
        deepDictionaries += "</dict>";
    }
    const struct {
        const char* what;
        std::string body;  // the value of "k"
        bool read;
    } cases[] = {
        {"tags in a comment", deepInComment + "<true/>", true},
        {"tags in a CDATA text", "<string><![CDATA[" + deepInComment + "]]></string>", true},
        {"escaped tags in a text", "<string>" + deepInText + "</string>", true},
        {"many empty and flat elements", "<array>" + flat + "</array>", true},
        {"dictionaries in dictionaries", deepDictionaries, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string xml =
            R"(<?xml version="1.0"?><!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" )"
            R"("http://www.apple.com/DTDs/PropertyList-1.0.dtd"><plist version="1.0">)"
            "<dict><key>k</key>" +
            c.body + "</dict></plist>";
        EXPECT_EQ(plistfile::parseDictionary(xml).has_value(), c.read);
    }
}

TEST(HostilePropertyList, SharedValuesWithinTheBoundRead) {
    // A writer may store equal values once and refer to them from every place they occur.
    const std::string shared = binaryPlist(
        {"\xD2" + plistReference(1) + plistReference(2) + plistReference(3) + plistReference(3),
         "\x51"
         "a",
         "\x51"
         "b",
         "\xA2" + plistReference(4) + plistReference(4), "\x61" + std::string("\x62\x53", 2)});
    const auto root = plistfile::parseDictionary(shared);
    ASSERT_TRUE(root);
    EXPECT_EQ(*root, (nlohmann::json{{"a", {"打", "打"}}, {"b", {"打", "打"}}}));
}

TEST(HostilePropertyList, SharedTextsAreBoundedByTheSizeTheyExpandTo) {
    // {"k": [t, t, ...]}: one text, the array's every entry a reference to it. The parser copies
    // the text for each: a file of a few kilobytes would become megabytes, and one of 1 MiB
    // tens of gigabytes.
    const auto sharedText = [](uint64_t textBytes, uint64_t references) {
        // An array whose entry count follows as a four-byte integer.
        std::string array = "\xAF\x12" + plistReference(references);
        for (uint64_t i = 0; i < references; ++i) {
            array += plistReference(3);
        }
        std::string text = "\x5F\x11" + std::string{static_cast<char>(textBytes >> 8),
                                                    static_cast<char>(textBytes & 0xFF)};
        return binaryPlist({"\xD1" + plistReference(1) + plistReference(2), "\x51k", array,
                            text + std::string(textBytes, 'x')});
    };
    const auto within = plistfile::parseDictionary(sharedText(2000, 500));
    ASSERT_TRUE(within);
    EXPECT_EQ(within->at("k").size(), 500u);
    EXPECT_FALSE(plistfile::parseDictionary(sharedText(2000, 600)));
}

TEST(HostilePropertyList, LayoutsReadOtherwiseThanTheParserReadsThemAreRefused) {
    const std::string good = nestedBinaryArrays(1);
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
        {"reference beyond the objects", binaryPlist({"\xA1" + plistReference(7)})},
        {"cycle", binaryPlist({"\xD1" + plistReference(1) + plistReference(2), "\x51k",
                               "\xA1" + plistReference(2)})},
        {"text running past its data",
         binaryPlist({"\xD1" + plistReference(1) + plistReference(1), "\x6F\x10\x7F"})},
        {"trailer only", std::string("bplist00") + std::string(20, '\0')},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(plistfile::binaryListIsSafe(c.bytes)) << c.name;
        EXPECT_FALSE(plistfile::parseDictionary(c.bytes)) << c.name;
    }
}
