// The settings store over a file of its own: what it loads, and what a save keeps and replaces.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "settings/SettingsStore.h"
#include "support/TestSupport.h"

namespace {

using nlohmann::json;

const json kSettings = {{"ServerIp", "192.0.2.10"}, {"UserName", "张三"}};

class SettingsStoreTest : public testing::Test {
protected:
    std::filesystem::path path() const { return dir.file("VirtualFile"); }

    TempDir dir;
    SettingsStore store{path().string()};
};

}  // namespace

TEST_F(SettingsStoreTest, LoadsADictionaryAndNothingElse) {
    EXPECT_EQ(store.load(), std::nullopt);
    writeFile(path(), xmlPlist(json::array({"x"})));
    EXPECT_EQ(store.load(), std::nullopt);
    const json root = {{"vantorix", kSettings}};
    writeFile(path(), xmlPlist(root));
    EXPECT_EQ(store.load(), root);
}

TEST_F(SettingsStoreTest, WhatIsSavedIsLoadedBack) {
    ASSERT_EQ(store.save(LoginSettings::of(kSettings)), "");
    EXPECT_EQ(store.load(), (json{{"vantorix", kSettings}}));
}

TEST_F(SettingsStoreTest, OtherTopLevelKeysOfTheFileAreKeptExactly) {
    writeFile(path(), readFile(fixture("settings-binary.plist")));
    std::filesystem::permissions(path(), std::filesystem::perms(0640));
    ASSERT_EQ(store.save(LoginSettings::of(kSettings)), "");
    const auto root = store.load();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->at("OtherTool"), (json{{"Count", 3}, {"Enabled", true}}));
    EXPECT_EQ(root->at("vantorix"), kSettings);
    EXPECT_EQ(std::filesystem::status(path()).permissions(), std::filesystem::perms(0640));
}

TEST_F(SettingsStoreTest, AFileThatIsNotASettingsFileIsReplaced) {
    writeFile(path(), xmlPlist(json::array({"x"})));
    ASSERT_EQ(store.save(LoginSettings::of(kSettings)), "");
    EXPECT_EQ(store.load(), (json{{"vantorix", kSettings}}));
}

TEST_F(SettingsStoreTest, ASaveIntoAMissingFolderFailsWithItsReason) {
    const SettingsStore missing(dir.file("missing-folder/VirtualFile").string());
    EXPECT_NE(missing.save(LoginSettings::of(kSettings)), "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing-folder")));
}

// What a save stores comes back as the same values, whatever kind each has.
TEST_F(SettingsStoreTest, TheSettingsValuesComeBackAsSaved) {
    const json ids[] = {"P-7", 42, -1, json(std::numeric_limits<uint64_t>::max())};
    for (const json& id : ids) {
        SCOPED_TRACE(id.dump());
        const LoginSettings saved{
            "2",    "192.0.2.10:8080", "张三",       "b0f29a48", "域名", "00:0A:FF:10:3C:07",
            "CORP", "alice",           "二楼打印机", id};
        ASSERT_EQ(store.save(saved), "");
        const auto root = store.load();
        ASSERT_TRUE(root);
        EXPECT_EQ(LoginSettings::of(root->at("vantorix")), saved);
    }
}

// A hand-edited file: a value of another kind than its key takes is absent, but a server-address
// mode stored as the integer 1, 2 or 3 is its text.
TEST(LoginSettings, ValuesOfAnotherKindAreAbsent) {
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
