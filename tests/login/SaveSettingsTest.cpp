#include "LoginTestFixture.h"
#include "common/PropertyList.h"
#include "common/SecretMask.h"
#include "login/UiViewController.h"
#include "printservice/HttpInterface.h"
#include "support/TestServer.h"

namespace {

using Lines = std::vector<std::string>;
constexpr const char* kEmptyPasswordCipher = "fb1a42ab707f02e9db887250f60973c0";

class SaveSettings : public LoginTest {
protected:
    SaveSettings() : controller(controls) {
        HttpInterface::resetForTesting();
        identity->mac = "00:0A:FF:10:3C:07";
        identity->login = "alice";
        controls[Outlet::ServerIP].text = "192.0.2.10";
        controls[Outlet::UserName].text = "张三";
        controls[Outlet::UserPassWord].text = "打印123";
    }
    ~SaveSettings() override { HttpInterface::resetForTesting(); }

    // Makes the printer list that of an accepted authentication.
    void acceptWithPrinters(const nlohmann::json& printers) {
        TestServer server;
        server.reply(200, nlohmann::json{{"code", "01"}, {"directDeviceList", printers}}.dump());
        HttpInterface::SetServerIp(server.address());
        ASSERT_EQ(HttpInterface::ClientAuthenticationToServerByMac(), 0);
    }
    void choose(Outlet outlet, const std::string& item) {
        auto& control = controls[outlet];
        if (std::find(control.items.begin(), control.items.end(), item) == control.items.end()) {
            control.items.push_back(item);
        }
        controls.selectItemWithObjectValue(outlet, item);
    }
    nlohmann::json saved() {
        const auto root = plistfile::readDictionary(settingsPath());
        EXPECT_TRUE(root);
        return root ? root->at("vantorix") : nlohmann::json();
    }

    UiViewController controller;
};

}  // namespace

TEST_F(SaveSettings, StoresTheWindowWithTheEncipheredPasswordAndCardSwipeEntry) {
    EXPECT_TRUE(controller.SaveDataToLocal());
    const nlohmann::json expected = {{"ServerIP_Mode", "1"},
                                     {"AuthMode", "用户名密码"},
                                     {"ServerIp", "192.0.2.10"},
                                     {"UserName", "张三"},
                                     {"PassWord", "b0f29a4882bbf26371531cfc11602631"},
                                     {"MAC", "00:0A:FF:10:3C:07"},
                                     {"select_printer_name", "刷卡输出"},
                                     {"SelectedPrinter", "FLUSHCARD_OUTPUT"}};
    EXPECT_EQ(saved(), expected);
    const Lines lines = log.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "用户名密码");
    EXPECT_EQ(lines[1], "endata = 0a72a0fe4b66ad9ed7d506f63d02c12d");
    EXPECT_EQ(lines[2], "SaveData = " + maskSecrets(expected).dump());
}

TEST_F(SaveSettings, ThePrinterIsIdentifiedByTheFirstRecordOfItsName) {
    const nlohmann::json printers =
        nlohmann::json::array({{{"id", "P-1"}, {"name", "一楼"}},
                               {{"id", 2002}, {"name", "二楼"}},
                               {{"id", "P-3"}, {"name", "二楼"}},
                               {{"id", nullptr}, {"name", "三楼"}},
                               {{"id", 12345678901234567890u}, {"name", "四楼"}},
                               {{"id", -5}, {"name", "五楼"}}});
    const struct {
        const char* chosen;
        bool withList;
        nlohmann::json name;
        nlohmann::json id;  // null: no "SelectedPrinter"
    } cases[] = {
        {"一楼", true, "一楼", "P-1"},
        {"二楼", true, "二楼", 2002},
        {"三楼", true, "三楼", nullptr},
        {"四楼", true, "四楼", 12345678901234567890u},
        {"五楼", true, "五楼", -5},
        {"已下线", true, "已下线", nullptr},
        {"刷卡输出", true, "刷卡输出", "FLUSHCARD_OUTPUT"},
        {"一楼", false, "刷卡输出", "FLUSHCARD_OUTPUT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.chosen) + (c.withList ? " with list" : " without list"));
        HttpInterface::resetForTesting();
        if (c.withList) {
            acceptWithPrinters(printers);
        }
        choose(Outlet::SelectPrinter, c.chosen);
        ASSERT_TRUE(controller.SaveDataToLocal());
        const nlohmann::json stored = saved();
        EXPECT_EQ(stored.at("select_printer_name"), c.name);
        if (c.id.is_null()) {
            EXPECT_FALSE(stored.contains("SelectedPrinter"));
        } else {
            EXPECT_EQ(stored.at("SelectedPrinter"), c.id);
            EXPECT_EQ(stored.at("SelectedPrinter").dump(), c.id.dump());
        }
        if (c.id.is_number()) {
            // Another reader of the file sees the id's digits exactly.
            EXPECT_NE(readFile(settingsPath()).find("<integer>" + c.id.dump() + "</integer>"),
                      std::string::npos);
        }
    }
}

TEST_F(SaveSettings, TheDomainModeAddsDomainKeysThatALaterSaveDrops) {
    choose(Outlet::AuthModeSelect, "域名");
    controls[Outlet::UserName].text = "CORP";
    ASSERT_TRUE(controller.SaveDataToLocal());
    EXPECT_EQ(saved().at("DomainName"), "CORP");
    EXPECT_EQ(saved().at("DomainUser"), "alice");
    EXPECT_EQ(saved().at("UserName"), "CORP");

    choose(Outlet::AuthModeSelect, "IP地址");
    ASSERT_TRUE(controller.SaveDataToLocal());
    EXPECT_FALSE(saved().contains("DomainName"));
    EXPECT_FALSE(saved().contains("DomainUser"));
}

TEST_F(SaveSettings, ValuesThatCannotBeStoredAreLeftOutAndTheSaveGoesOn) {
    identity->mac.reset();
    controls[Outlet::AuthModeSelect].selected = -1;
    controls[Outlet::UserPassWord].text = "";
    login::serverIPMode.set("3");
    ASSERT_TRUE(controller.SaveDataToLocal());
    const nlohmann::json stored = saved();
    EXPECT_FALSE(stored.contains("MAC"));
    EXPECT_FALSE(stored.contains("AuthMode"));
    EXPECT_EQ(stored.at("PassWord"), kEmptyPasswordCipher);
    EXPECT_EQ(stored.at("ServerIP_Mode"), "3");
}

TEST_F(SaveSettings, AServerModeAnotherToolStoredAsANumberIsLoadedAndKept) {
    for (const int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        login::resetLoginStateForTesting();
        writeSettings({{"vantorix", {{"ServerIP_Mode", mode}, {"ServerIp", "192.0.2.10"}}}});
        controller.GetLocalData();
        ASSERT_TRUE(controller.SaveDataToLocal());
        EXPECT_EQ(saved().at("ServerIP_Mode"), std::to_string(mode));
    }
}

TEST_F(SaveSettings, OtherTopLevelKeysOfTheFileAreKeptExactly) {
    writeFile(settingsPath(), readFile(fixture("settings-binary.plist")));
    std::filesystem::permissions(settingsPath(), std::filesystem::perms(0640));
    ASSERT_TRUE(controller.SaveDataToLocal());
    const auto root = plistfile::readDictionary(settingsPath());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->at("OtherTool"), (nlohmann::json{{"Count", 3}, {"Enabled", true}}));
    EXPECT_EQ(root->at("vantorix").at("UserName"), "张三");
    EXPECT_FALSE(root->at("vantorix").contains("DomainName"));
    EXPECT_EQ(std::filesystem::status(settingsPath()).permissions(), std::filesystem::perms(0640));
}

TEST_F(SaveSettings, AFileThatIsNotASettingsFileIsReplaced) {
    writeFile(settingsPath(), xmlPlist(nlohmann::json::array({"x"})));
    ASSERT_TRUE(controller.SaveDataToLocal());
    const auto root = plistfile::readDictionary(settingsPath());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->size(), 1u);
}

TEST_F(SaveSettings, WhatIsSavedIsWhatTheNextStartShows) {
    acceptWithPrinters(nlohmann::json::array({{{"id", "P-1"}, {"name", "一楼"}}}));
    choose(Outlet::SelectPrinter, "一楼");
    controls[Outlet::ServerIP].text = "192.0.2.10:8080";
    ASSERT_TRUE(controller.SaveDataToLocal());

    RecordingControls next;
    UiViewController restarted(next);
    restarted.test();
    EXPECT_EQ(next[Outlet::ServerIP].text, "192.0.2.10:8080");
    EXPECT_EQ(next[Outlet::UserName].text, "张三");
    EXPECT_EQ(next[Outlet::UserPassWord].text, "打印123");
    EXPECT_EQ(next[Outlet::AuthModeSelect].selected, 0);
    EXPECT_EQ(next[Outlet::SelectPrinter].text, "一楼");
}
