#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtTest/QTest>
#include <functional>

#include "LoginTestFixture.h"
#include "common/PropertyList.h"
#include "common/SecretMask.h"
#include "login/UiViewController.h"
#include "printservice/HttpInterface.h"

namespace {

using Lines = std::vector<std::string>;
constexpr const char* kEmptyPasswordCipher = "fb1a42ab707f02e9db887250f60973c0";

constexpr uid_t kNobody = 65534;

// Runs work in a child process on which permission bits bind: as root it first becomes nobody, the
// given files made nobody's. Returns what the work reported, or {"skip": reason}, or {"failed":
// how the child ended} when it ended without a report.
nlohmann::json withoutPrivileges(const std::vector<std::filesystem::path>& files,
                                 const std::function<nlohmann::json()>& work) {
    const bool root = ::geteuid() == 0;
    for (const auto& file : files) {
        if (root && ::chown(file.c_str(), kNobody, kNobody) != 0) {
            return {{"skip", "cannot give the files to nobody"}};
        }
    }
    int channel[2];
    if (::pipe(channel) != 0) {
        return {{"failed", "no pipe"}};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        nlohmann::json report;
        if (root &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            report = {{"skip", "cannot become nobody"}};
        } else {
            report = work();
        }
        const std::string text = report.dump();
        const bool written =
            ::write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    nlohmann::json report = nlohmann::json::parse(text, nullptr, false);
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !report.is_object()) {
        return {{"failed", "status " + std::to_string(status) + ", report " + text}};
    }
    return report;
}

// The values of a confirmed user-name-and-password login with the card-swipe entry chosen.
SettingsValues confirmedValues() {
    return {"1",          "用户名密码", "192.0.2.10", "张三", "打印123", "00:0A:FF:10:3C:07",
            std::nullopt, "刷卡输出",   nullptr};
}

class SaveSettings : public LoginTest {
protected:
    SaveSettings() : controller(controls) {
        HttpInterface::resetForTesting();
        controls[TextOutlet::ServerIP].text = "192.0.2.10";
        controls[TextOutlet::UserName].text = "张三";
        controls[TextOutlet::UserPassWord].text = "打印123";
    }
    ~SaveSettings() override { HttpInterface::resetForTesting(); }

    nlohmann::json saved() {
        const auto root = plistfile::readDictionary(settingsPath());
        EXPECT_TRUE(root);
        return root ? root->at("vantorix") : nlohmann::json();
    }

    UiViewController controller;
};

}  // namespace

TEST(SettingsDictionary, HoldsTheValuesWithTheEncipheredPasswordAndThePrinterId) {
    const auto printers = std::make_shared<const nlohmann::json>(
        nlohmann::json::array({{{"id", "P-1"}, {"name", "一楼"}},
                               {{"id", 2002}, {"name", "二楼"}},
                               {{"id", "P-3"}, {"name", "二楼"}},
                               {{"id", nullptr}, {"name", "三楼"}}}));
    const nlohmann::json base = {{"ServerIP_Mode", "1"},
                                 {"AuthMode", "用户名密码"},
                                 {"ServerIp", "192.0.2.10"},
                                 {"UserName", "张三"},
                                 {"PassWord", "b0f29a4882bbf26371531cfc11602631"},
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
             v.mode = "域名";
             v.userName = "CORP";
             v.domainUser = "alice";
         },
         {{"AuthMode", "域名"},
          {"UserName", "CORP"},
          {"DomainName", "CORP"},
          {"DomainUser", "alice"}}},
        {"no mode, no MAC, no password, hidden server field",
         [](SettingsValues& v) {
             v.mode.reset();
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
        EXPECT_EQ(settingsDictionary(values), expected);
    }
}

TEST_F(SaveSettings, WritesTheDictionaryAndLogsItMasked) {
    EXPECT_TRUE(UiViewController::SaveDataToLocal(confirmedValues()));
    const nlohmann::json expected = settingsDictionary(confirmedValues());
    EXPECT_EQ(saved(), expected);
    const Lines lines = log.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "用户名密码");
    EXPECT_EQ(lines[1], "endata = 0a72a0fe4b66ad9ed7d506f63d02c12d");
    EXPECT_EQ(lines[2], "SaveData = " + maskSecrets(expected).dump());
}

TEST_F(SaveSettings, ALaterSaveReplacesTheWholeDictionary) {
    SettingsValues domain = confirmedValues();
    domain.mode = "域名";
    domain.domainUser = "alice";
    ASSERT_TRUE(UiViewController::SaveDataToLocal(domain));
    EXPECT_EQ(saved().at("DomainUser"), "alice");
    SettingsValues ip = confirmedValues();
    ip.mode = "IP地址";
    ASSERT_TRUE(UiViewController::SaveDataToLocal(ip));
    EXPECT_FALSE(saved().contains("DomainName"));
    EXPECT_FALSE(saved().contains("DomainUser"));
}

TEST_F(SaveSettings, OtherTopLevelKeysOfTheFileAreKeptExactly) {
    writeFile(settingsPath(), readFile(fixture("settings-binary.plist")));
    std::filesystem::permissions(settingsPath(), std::filesystem::perms(0640));
    ASSERT_TRUE(UiViewController::SaveDataToLocal(confirmedValues()));
    const auto root = plistfile::readDictionary(settingsPath());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->at("OtherTool"), (nlohmann::json{{"Count", 3}, {"Enabled", true}}));
    EXPECT_EQ(root->at("vantorix").at("UserName"), "张三");
    EXPECT_FALSE(root->at("vantorix").contains("DomainName"));
    EXPECT_EQ(std::filesystem::status(settingsPath()).permissions(), std::filesystem::perms(0640));
}

TEST_F(SaveSettings, AFileThatIsNotASettingsFileIsReplaced) {
    writeFile(settingsPath(), xmlPlist(nlohmann::json::array({"x"})));
    ASSERT_TRUE(UiViewController::SaveDataToLocal(confirmedValues()));
    const auto root = plistfile::readDictionary(settingsPath());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->size(), 1u);
}

TEST_F(SaveSettings, AFolderThatIsNotWritableIsWrittenInPlaceOrTheFailureShown) {
    const struct {
        const char* what;
        std::filesystem::perms file;
        bool saved;
        const char* message;
    } cases[] = {
        {"only the file writable", std::filesystem::perms(0644), true, "登录成功"},
        {"neither writable", std::filesystem::perms(0444), false, "保存登录设置失败"},
    };
    // Without a mode, Confirm goes straight from the press to the save.
    controls[ListOutlet::AuthModeSelect].selected = -1;
    const std::string old = xmlPlist({{"vantorix", {{"UserName", "old"}}}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
        writeFile(settingsPath(), old);
        std::filesystem::permissions(settingsPath(), c.file);
        std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
        const auto report = withoutPrivileges({dir.path(), settingsPath()}, [this] {
            controller.ConfirmButton();
            const bool finished =
                QTest::qWaitFor([this] { return controller.activeTasksForTesting() == 0; }, 20000);
            return nlohmann::json{{"finished", finished},
                                  {"message", controls[TextOutlet::AuthMessageDisplay].text},
                                  {"log", log.lines().back()}};
        });
        if (report.contains("skip")) {
            GTEST_SKIP() << report["skip"].get<std::string>();
        }
        ASSERT_EQ(report.value("finished", false), true) << report.dump();
        EXPECT_EQ(report["message"], c.message);
        if (c.saved) {
            EXPECT_EQ(saved().at("UserName"), "张三");
        } else {
            EXPECT_EQ(report["log"].get<std::string>().rfind("save settings fail = ", 0), 0u);
            EXPECT_EQ(readFile(settingsPath()), old);
        }
    }
}

TEST_F(SaveSettings, WhatIsSavedIsWhatTheNextStartShows) {
    SettingsValues values = confirmedValues();
    values.server = "192.0.2.10:8080";
    values.printers = std::make_shared<const nlohmann::json>(
        nlohmann::json::array({{{"id", "P-1"}, {"name", "一楼"}}}));
    values.chosenPrinter = "一楼";
    ASSERT_TRUE(UiViewController::SaveDataToLocal(values));

    RecordingControls next;
    UiViewController restarted(next);
    restarted.test();
    EXPECT_EQ(next[TextOutlet::ServerIP].text, "192.0.2.10:8080");
    EXPECT_EQ(next[TextOutlet::UserName].text, "张三");
    EXPECT_EQ(next[TextOutlet::UserPassWord].text, "打印123");
    EXPECT_EQ(next[ListOutlet::AuthModeSelect].selected, 0);
    EXPECT_EQ(next.stringValue(ListOutlet::SelectPrinter), "一楼");
}
