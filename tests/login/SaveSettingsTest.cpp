/*
 * Checks how confirmed login values become the saved settings dictionary and the file that holds
 * it. settingsToSave(...).dictionary() builds the dictionary, UiViewController::SaveDataToLocal
 * writes it through a SettingsStore over the fixture's settingsFile, and savedSettings reads it
 * back. The table test edits one base dictionary per case, while the fixture tests check the
 * written file, its log, a second save, numbers left by another writer and what a restarted
 * controller shows.
 */
#include <functional>

#include "LoginTestFixture.h"
#include "common/SecretMask.h"
#include "login/UiViewController.h"

namespace {

using Lines = std::vector<std::string>;
constexpr const char* kEmptyPasswordCipher = "fb2a432c7609c42ff83d7c1ef6023499";

// The values of a confirmed user-name-and-password login with the card-swipe entry chosen.
SettingsValues confirmedValues() {
    // Positional aggregate, so the order must match SettingsValues' members; unchanged, these
    // values give exactly the base dictionary of the first test, where the password appears only
    // enciphered.
    return {"1",          "用户名密码", "192.0.2.10", "张三", "打印123", "00:0A:FF:10:3C:07",
            std::nullopt, "刷卡输出",   nullptr};
}

class SaveSettings : public LoginTest {
protected:
    SettingsStore store() const { return SettingsStore(settingsFile.string()); }
    // A missing or unreadable file fails the expectation but not the test; value_or then returns a
    // null json, so the caller's own checks report the mismatch.
    nlohmann::json saved() const {
        const auto settings = savedSettings();
        EXPECT_TRUE(settings);
        return settings.value_or(nlohmann::json());
    }
};

}  // namespace

TEST(SettingsDictionary, HoldsTheValuesWithTheEncipheredPasswordAndThePrinterId) {
    // The name 二楼 appears twice, first with the number 2002 and then with P-3, so its case shows
    // the lookup takes the first record; the last record has a null id.
    const auto printers = std::make_shared<const nlohmann::json>(
        nlohmann::json::array({{{"id", "P-1"}, {"name", "一楼"}},
                               {{"id", 2002}, {"name", "二楼"}},
                               {{"id", "P-3"}, {"name", "二楼"}},
                               {{"id", nullptr}, {"name", "三楼"}}}));
    const nlohmann::json base = {{"ServerIP_Mode", "1"},
                                 {"AuthMode", "用户名密码"},
                                 {"ServerIp", "192.0.2.10"},
                                 {"UserName", "张三"},
                                 {"PassWord", "b0aab80f73982d5b40575018314d03c5"},
                                 {"MAC", "00:0A:FF:10:3C:07"},
                                 {"select_printer_name", "刷卡输出"},
                                 {"SelectedPrinter", "FLUSHCARD_OUTPUT"}};
    const struct {
        const char* name;
        std::function<void(SettingsValues&)> change;
        nlohmann::json changedKeys;  // a null value: the key is left out
    } cases[] = {
        {"card-swipe entry", [](SettingsValues&) {}, nlohmann::json::object()},
        {"printer by the first record of its name",
         [&](SettingsValues& v) {
             // Expects SelectedPrinter 2002, kept as a number, not the P-3 of the second record
             // with that name.
             v.printers = printers;
             v.chosenPrinter = "二楼";
         },
         {{"select_printer_name", "二楼"}, {"SelectedPrinter", 2002}}},
        {"text id",
         [&](SettingsValues& v) {
             v.printers = printers;
             v.chosenPrinter = "一楼";
         },
         {{"select_printer_name", "一楼"}, {"SelectedPrinter", "P-1"}}},
        {"null id",
         [&](SettingsValues& v) {
             // A null id leaves SelectedPrinter out, as does a name the list lacks in the next
             // case, while select_printer_name still takes the chosen name.
             v.printers = printers;
             v.chosenPrinter = "三楼";
         },
         {{"select_printer_name", "三楼"}, {"SelectedPrinter", nullptr}}},
        {"printer the list does not have",
         [&](SettingsValues& v) {
             v.printers = printers;
             v.chosenPrinter = "已下线";
         },
         {{"select_printer_name", "已下线"}, {"SelectedPrinter", nullptr}}},
        {"card-swipe entry with a list", [&](SettingsValues& v) { v.printers = printers; },
         nlohmann::json::object()},
        {"a printer without a list", [](SettingsValues& v) { v.chosenPrinter = "一楼"; },
         nlohmann::json::object()},
        {"domain mode",
         [](SettingsValues& v) {
             // The user name fills both UserName and DomainName, and domainUser becomes
             // DomainUser.
             v.authMode = "域名";
             v.userName = "CORP";
             v.domainUser = "alice";
         },
         {{"AuthMode", "域名"},
          {"UserName", "CORP"},
          {"DomainName", "CORP"},
          {"DomainUser", "alice"}}},
        {"no mode, no MAC, no password, hidden server field",
         [](SettingsValues& v) {
             // Clearing the mode and MAC drops their keys, yet an empty password still writes a
             // PassWord entry; the server mode 3 is written as given.
             v.authMode.reset();
             v.mac.reset();
             v.passWord.clear();
             v.serverIPMode = "3";
         },
         {{"AuthMode", nullptr},
          {"MAC", nullptr},
          {"PassWord", kEmptyPasswordCipher},
          {"ServerIP_Mode", "3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsValues values = confirmedValues();
        c.change(values);
        nlohmann::json expected = base;
        for (const auto& [key, value] : c.changedKeys.items()) {
            if (value.is_null()) {
                expected.erase(key);
            } else {
                expected[key] = value;
            }
        }
        EXPECT_EQ(settingsToSave(values).dictionary(), expected);
    }
}

// The save must return true, write the dictionary settingsToSave builds, and log exactly three
// lines: the auth mode, an endata line, and the dictionary after maskSecrets.
TEST_F(SaveSettings, WritesTheDictionaryAndLogsItMasked) {
    EXPECT_TRUE(UiViewController::SaveDataToLocal(store(), confirmedValues()));
    const nlohmann::json expected = settingsToSave(confirmedValues()).dictionary();
    EXPECT_EQ(saved(), expected);
    const Lines lines = log.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "用户名密码");
    EXPECT_EQ(lines[1], "endata = 0a72a0fe4b66ad9ed7d506f63d02c12d");
    EXPECT_EQ(lines[2], "SaveData = " + maskSecrets(expected).dump());
}

// The second save, in IP-address mode, leaves no domain keys behind: a save writes its whole
// dictionary instead of merging with what the file held.
TEST_F(SaveSettings, ALaterSaveReplacesTheWholeDictionary) {
    SettingsValues domain = confirmedValues();
    domain.authMode = "域名";
    domain.domainUser = "alice";
    ASSERT_TRUE(UiViewController::SaveDataToLocal(store(), domain));
    EXPECT_EQ(saved().at("DomainUser"), "alice");
    SettingsValues ip = confirmedValues();
    ip.authMode = "IP地址";
    ASSERT_TRUE(UiViewController::SaveDataToLocal(store(), ip));
    EXPECT_FALSE(saved().contains("DomainName"));
    EXPECT_FALSE(saved().contains("DomainUser"));
}

TEST_F(SaveSettings, ValuesAnotherToolWroteKeepTheirMeaningAndDigits) {
    // A server mode stored as a number keeps the lock, and is written back as its text.
    for (const int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        writeSettings({{"vantorix", {{"ServerIP_Mode", mode}, {"ServerIp", "192.0.2.10"}}}});
        UiViewController loading(controls, services());
        loading.GetLocalData();
        SettingsValues values = confirmedValues();
        // The mode was stored as an integer; with mode 2 the save must write it back as the text
        // 2.
        values.serverIPMode = loading.serverIPMode();
        ASSERT_TRUE(UiViewController::SaveDataToLocal(store(), values));
        EXPECT_EQ(saved().at("ServerIP_Mode"), std::to_string(mode));
    }
    // Printer ids beyond the signed 64-bit range, and negative ones, reach the file digit for
    // digit, where other readers take them.
    for (const nlohmann::json& id : {nlohmann::json(12345678901234567890u), nlohmann::json(-5)}) {
        SCOPED_TRACE(id.dump());
        SettingsValues values = confirmedValues();
        values.printers = std::make_shared<const nlohmann::json>(
            nlohmann::json::array({{{"id", id}, {"name", "四楼"}}}));
        values.chosenPrinter = "四楼";
        ASSERT_TRUE(UiViewController::SaveDataToLocal(store(), values));
        // Comparing dump texts checks every digit, which a pass through a double would round for
        // the larger id.
        EXPECT_EQ(saved().at("SelectedPrinter").dump(), id.dump());
        // The raw file must hold the id as an integer element, not as a real or a string.
        EXPECT_NE(readFile(settingsFile).find("<integer>" + id.dump() + "</integer>"),
                  std::string::npos);
    }
}

TEST_F(SaveSettings, WhatIsSavedIsWhatTheNextStartShows) {
    SettingsValues values = confirmedValues();
    values.server = "192.0.2.10:8080";
    values.printers = std::make_shared<const nlohmann::json>(
        nlohmann::json::array({{{"id", "P-1"}, {"name", "一楼"}}}));
    values.chosenPrinter = "一楼";
    ASSERT_TRUE(UiViewController::SaveDataToLocal(store(), values));

    // Separate controls, so every outlet read below was set by the restarted controller.
    RecordingControls next;
    UiViewController restarted(next, services());
    restarted.test();
    EXPECT_EQ(next[TextOutlet::ServerIP].text, "192.0.2.10:8080");
    EXPECT_EQ(next[TextOutlet::UserName].text, "张三");
    EXPECT_EQ(next[TextOutlet::UserPassWord].text, "打印123");
    EXPECT_EQ(next[ListOutlet::AuthModeSelect].selected, 0);
    EXPECT_EQ(next.stringValue(ListOutlet::SelectPrinter), "一楼");
}
