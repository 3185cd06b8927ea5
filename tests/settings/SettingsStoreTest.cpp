// The settings store over a file of its own: what it loads, and what a save keeps and replaces.
#include <gtest/gtest.h>

#include <filesystem>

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
    ASSERT_EQ(store.save(kSettings), "");
    EXPECT_EQ(store.load(), (json{{"vantorix", kSettings}}));
}

TEST_F(SettingsStoreTest, OtherTopLevelKeysOfTheFileAreKeptExactly) {
    writeFile(path(), readFile(fixture("settings-binary.plist")));
    std::filesystem::permissions(path(), std::filesystem::perms(0640));
    ASSERT_EQ(store.save(kSettings), "");
    const auto root = store.load();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->at("OtherTool"), (json{{"Count", 3}, {"Enabled", true}}));
    EXPECT_EQ(root->at("vantorix"), kSettings);
    EXPECT_EQ(std::filesystem::status(path()).permissions(), std::filesystem::perms(0640));
}

TEST_F(SettingsStoreTest, AFileThatIsNotASettingsFileIsReplaced) {
    writeFile(path(), xmlPlist(json::array({"x"})));
    ASSERT_EQ(store.save(kSettings), "");
    EXPECT_EQ(store.load(), (json{{"vantorix", kSettings}}));
}

TEST_F(SettingsStoreTest, ASaveIntoAMissingFolderFailsWithItsReason) {
    const SettingsStore missing(dir.file("missing-folder/VirtualFile").string());
    EXPECT_NE(missing.save(kSettings), "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing-folder")));
}
