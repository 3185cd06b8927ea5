/*
 * Checks plistfile reading. Binary and XML files with the same content must give the same JSON
 * dictionary. A list whose root is not a dictionary, damaged, empty or cut-short data, a file over
 * the size limit, a folder, a missing path and nesting that is too deep must each give nothing.
 */
#include <gtest/gtest.h>

#include "common/PropertyList.h"
#include "support/TestSupport.h"

namespace {

// Expected content of the fixture's top-level settings key. String values stay strings,
// SelectedPrinter stays a number, and non-ASCII text comes back unchanged.
const nlohmann::json kFixtureSettings = {
    {"ServerIP_Mode", "2"},
    {"ServerIp", "192.0.2.10:8080"},
    {"UserName", "张三"},
    {"PassWord", "b0aab80f73982d5b40575018314d03c5"},
    {"AuthMode", "域名"},
    {"MAC", "00:0A:FF:10:3C:07"},
    {"select_printer_name", "财务部打印机"},
    {"SelectedPrinter", 42},
};

}  // namespace

TEST(PropertyList, ReadsBinaryAndXmlFilesOfAnotherWriterAlike) {
    for (const char* name : {"settings-binary.plist", "settings-xml.plist"}) {
        const auto root = plistfile::readDictionary(fixture(name));
        ASSERT_TRUE(root) << name;
        EXPECT_EQ(root->at("vantorix"), kFixtureSettings) << name;
        EXPECT_EQ(root->at("OtherTool"), (nlohmann::json{{"Count", 3}, {"Enabled", true}}));
    }
}

TEST(PropertyList, GivesNothingForFilesThatAreNotADictionaryList) {
    TempDir dir;
    const std::string arrayRoot =
        R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><array><string>a</string></array></plist>)";
    writeFile(dir.file("array"), arrayRoot);
    writeFile(dir.file("garbage"), std::string("\x01\x02garbage\xff<plist", 15));
    writeFile(dir.file("empty"), "");
    // A valid binary file cut down to its first 40 bytes.
    writeFile(dir.file("truncated-binary"),
              readFile(fixture("settings-binary.plist")).substr(0, 40));
    // One byte more than plistfile::kMaxFileSize, filled with spaces.
    writeFile(dir.file("too-large"), std::string(plistfile::kMaxFileSize + 1, ' '));
    std::filesystem::create_directory(dir.file("folder"));
    for (const char* name :
         {"array", "garbage", "empty", "truncated-binary", "too-large", "folder", "absent"}) {
        EXPECT_FALSE(plistfile::readDictionary(dir.file(name))) << name;
    }
}

// 200 arrays nested under one key, parsed from text with parseDictionary rather than read from a
// file.
TEST(PropertyList, RejectsNestingDeeperThanAnySettingsFile) {
    std::string deep = R"(<?xml version="1.0"?><plist version="1.0"><dict><key>k</key>)";
    for (int i = 0; i < 200; ++i) {
        deep += "<array>";
    }
    for (int i = 0; i < 200; ++i) {
        deep += "</array>";
    }
    deep += "</dict></plist>";
    EXPECT_FALSE(plistfile::parseDictionary(deep));
}
