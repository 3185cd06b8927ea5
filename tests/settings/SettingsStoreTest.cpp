// The settings store over a file of its own: what it loads, and what a save keeps and replaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "settings/SettingsStore.h"
#include "support/TestSupport.h"

namespace {

using nlohmann::json;

// A save stores these under the "vantorix" key of the file's root dictionary.
const json kSettings = {{"ServerIp", "192.0.2.10"}, {"UserName", "张三"}};

// Each test gets a fresh temporary folder.
class SettingsStoreTest : public testing::Test {
protected:
    std::filesystem::path path() const { return dir.file("VirtualFile"); }

    TempDir dir;
    // store must be declared after dir, because path() reads dir while store is being built.
    SettingsStore store{path().string()};
};

}  // namespace

// A missing file and a property list whose root is an array both load as null.
TEST_F(SettingsStoreTest, LoadsADictionaryAndNothingElse) {
    EXPECT_EQ(store.load(), std::nullopt);
    writeFile(path(), xmlPlist(json::array({"x"})));
    EXPECT_EQ(store.load(), std::nullopt);
    const json root = {{"vantorix", kSettings}};
    writeFile(path(), xmlPlist(root));
    EXPECT_EQ(store.load(), root);
}

TEST_F(SettingsStoreTest, WhatIsSavedIsLoadedBack) {
    ASSERT_TRUE(store.save(LoginSettings::of(kSettings)).succeeded());
    EXPECT_EQ(store.load(), (json{{"vantorix", kSettings}}));
}

TEST_F(SettingsStoreTest, OtherTopLevelKeysOfTheFileAreKeptExactly) {
    // The binary fixture carries an "OtherTool" key next to the tool's own. Its mode is set before
    // the save, so the last check shows that a save keeps the mode of the file it replaces.
    writeFile(path(), readFile(fixture("settings-binary.plist")));
    std::filesystem::permissions(path(), std::filesystem::perms(0640));
    ASSERT_TRUE(store.save(LoginSettings::of(kSettings)).succeeded());
    const auto root = store.load();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->at("OtherTool"), (json{{"Count", 3}, {"Enabled", true}}));
    EXPECT_EQ(root->at("vantorix"), kSettings);
    EXPECT_EQ(std::filesystem::status(path()).permissions(), std::filesystem::perms(0640));
}

// No file, a dictionary or an empty dictionary is replaced silently; a list root or unparsable
// content is replaced and logged exactly once, naming the path.
TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsReplacedWithALogLine) {
    const std::string replaced = "replace unreadable settings file = " + path().string();
    const struct {
        const char* name;
        std::optional<std::string> content;  // nothing: no file
        bool logged;
    } cases[] = {
        {"no file", std::nullopt, false},
        {"a settings file", xmlPlist({{"vantorix", {{"UserName", "李四"}}}}), false},
        {"an empty dictionary", xmlPlist(json::object()), false},
        {"a list", xmlPlist(json::array({"x"})), true},
        {"no property list", std::string("<plist>damaged"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a removed file, so the previous case's save does not carry over.
        std::filesystem::remove(path());
        if (c.content) {
            writeFile(path(), *c.content);
        }
        // The capture is made per case, so the count only sees this save's lines.
        const LogCapture log;
        ASSERT_TRUE(store.save(LoginSettings::of(kSettings)).succeeded());
        EXPECT_EQ(store.load(), (json{{"vantorix", kSettings}}));
        const auto lines = log.lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), replaced), c.logged ? 1 : 0);
    }
}

// A missing folder fails as NotWritten with a non-empty reason and is not created.
TEST_F(SettingsStoreTest, ASaveIntoAMissingFolderFailsWithItsReason) {
    const SettingsStore missing(dir.file("missing-folder/VirtualFile").string());
    const SaveResult saved = missing.save(LoginSettings::of(kSettings));
    ASSERT_FALSE(saved.succeeded());
    EXPECT_EQ(saved.failure().cause, SaveFailure::Cause::NotWritten);
    EXPECT_NE(saved.failure().reason, "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing-folder")));
}

// What a save stores comes back as the same values, whatever kind each has.
TEST_F(SettingsStoreTest, TheSettingsValuesComeBackAsSaved) {
    // A text, a positive, a negative and the largest uint64 value, which is beyond int64's range.
    const json ids[] = {"P-7", 42, -1, json(std::numeric_limits<uint64_t>::max())};
    for (const json& id : ids) {
        SCOPED_TRACE(id.dump());
        const LoginSettings saved{
            "2",    "192.0.2.10:8080", "张三",       "b0f29a48", "域名", "00:0A:FF:10:3C:07",
            "CORP", "alice",           "二楼打印机", id};
        ASSERT_TRUE(store.save(saved).succeeded());
        const auto root = store.load();
        ASSERT_TRUE(root);
        EXPECT_EQ(LoginSettings::of(root->at("vantorix")), saved);
    }
}

// A hand-edited file: a value of another kind than its key takes is absent, but a server-address
// mode stored as the integer 1, 2 or 3 is its text.
TEST(LoginSettings, ValuesOfAnotherKindAreAbsent) {
    // An integer mode such as 2 becomes "2", while 4, outside 1 to 3, is dropped; a text mode such
    // as "9" is kept as stored; values of the wrong kind vanish; a root that is not a dictionary
    // gives an empty dictionary.
    const struct {
        json stored;
        json kept;
    } cases[] = {
        {{{"ServerIP_Mode", 2}, {"ServerIp", 7}, {"UserName", true}}, {{"ServerIP_Mode", "2"}}},
        {{{"ServerIP_Mode", 4}, {"PassWord", json::array({"x"})}, {"AuthMode", nullptr}},
         json::object()},
        {{{"ServerIP_Mode", "9"}, {"select_printer_name", "一楼"}, {"SelectedPrinter", 1.5}},
         {{"ServerIP_Mode", "9"}, {"select_printer_name", "一楼"}}},
        {json::array({"not a dictionary"}), json::object()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        EXPECT_EQ(LoginSettings::of(c.stored).dictionary(), c.kept);
    }
}

// The address lock of each stored server-address mode: a text or a number of another tool, and
// anything else leaves the field editable.
TEST(LoginSettings, TheServerAddressModeSetsTheLock) {
    // Only an exact "2" or "3", as text or integer, locks the field; "3 " with a trailing space,
    // "1", "9" and no mode leave it editable.
    const struct {
        json stored;
        AddressLock lock;
    } cases[] = {
        {json::object(), AddressLock::Editable},
        {{{"ServerIP_Mode", "1"}}, AddressLock::Editable},
        {{{"ServerIP_Mode", "2"}}, AddressLock::ReadOnly},
        {{{"ServerIP_Mode", 2}}, AddressLock::ReadOnly},
        {{{"ServerIP_Mode", "3"}}, AddressLock::Hidden},
        {{{"ServerIP_Mode", 3}}, AddressLock::Hidden},
        {{{"ServerIP_Mode", "3 "}}, AddressLock::Editable},
        {{{"ServerIP_Mode", "9"}}, AddressLock::Editable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        EXPECT_EQ(LoginSettings::of(c.stored).addressLock(), c.lock);
    }
}
