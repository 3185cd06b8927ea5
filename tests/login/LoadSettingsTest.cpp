/*
 * Checks how the controller loads the settings file into the window. Each run makes a fresh
 * controller over the fixture's recording controls and services. It compares the recorded control
 * calls, the captured log lines and the server-address mode the controller keeps. The first test
 * applies each key of the "vantorix" dictionary alone. The second reads a full binary plist and
 * checks the call order and that the password never reaches the log. The third shows that files
 * which cannot be used log a failure and leave every control untouched.
 */
#include "LoginTestFixture.h"
#include "common/SecretMask.h"
#include "login/UiViewController.h"

namespace {

// "打印123" enciphered as the settings store it, and the cipher of an empty password.
constexpr const char* kStoredPassword = "b0aab80f73982d5b40575018314d03c5";
constexpr const char* kEmptyPasswordCipher = "fb2a432c7609c42ff83d7c1ef6023499";

using Lines = std::vector<std::string>;

// The log for a file that yields no dictionary. This covers a missing file, an empty file,
// unreadable bytes, an array root and a folder at the path.
const Lines kNoFile = {"GetLocaldata", "read data = (null)", "read file fail"};

struct LoadCase {
    const char* name;
    nlohmann::json settings;  // the value of "vantorix"
    Lines calls;              // changes of the controls, in order
    Lines lines;              // log lines after "%@" with the settings
    // Cases that set no ServerIP_Mode expect "1", the mode a controller keeps when the file gives
    // none.
    std::string serverIPMode = "1";
};

class LoadSettings : public LoginTest {
protected:
    // Loads the settings into a fresh controller; the server-address mode it kept.
    std::string load() {
        // A new controller per load keeps state from carrying over between cases. The controls and
        // log are shared and are cleared by the callers.
        UiViewController controller(controls, services());
        controller.GetLocalData();
        return controller.serverIPMode();
    }
};

}  // namespace

TEST_F(LoadSettings, AppliesEachKeyOnItsOwnAndLogsIt) {
    // String modes are kept as written, even "9". Only the numbers 2 and 3 act like their strings.
    // Other numbers, and 2.0, fall back to "1" and touch no control. Mode "3" hides both the field
    // and its label. Upper-case hex gives the same password. The empty-password cipher and "zz"
    // set no control and log "pass = (null)". Unknown modes, the card-swipe printer and keys the
    // client does not use change nothing.
    const LoadCase cases[] = {
        {"server address",
         {{"ServerIp", "192.0.2.10:8080"}},
         {"ServerIP.setStringValue(192.0.2.10:8080)"},
         {"server = 192.0.2.10:8080"}},
        {"editable server", {{"ServerIP_Mode", "1"}}, {}, {}, "1"},
        {"read-only server", {{"ServerIP_Mode", "2"}}, {"ServerIP.setEnabled(NO)"}, {}, "2"},
        {"hidden server",
         {{"ServerIP_Mode", "3"}},
         {"ServerIP.setHidden(YES)", "ServerIPLabel.setHidden(YES)"},
         {},
         "3"},
        {"unknown server mode kept", {{"ServerIP_Mode", "9"}}, {}, {}, "9"},
        {"read-only server as a number",
         {{"ServerIP_Mode", 2}},
         {"ServerIP.setEnabled(NO)"},
         {},
         "2"},
        {"hidden server as a number",
         {{"ServerIP_Mode", 3}},
         {"ServerIP.setHidden(YES)", "ServerIPLabel.setHidden(YES)"},
         {},
         "3"},
        {"server mode as another number", {{"ServerIP_Mode", 9}}, {}, {}, "1"},
        {"server mode as a fraction", {{"ServerIP_Mode", 2.0}}, {}, {}, "1"},
        {"user name", {{"UserName", "张三"}}, {"UserName.setStringValue(张三)"}, {}},
        {"password",
         {{"PassWord", kStoredPassword}},
         {"UserPassWord.setStringValue(打印123)"},
         {"enpass = ******", "pass = ******"}},
        {"password in upper case",
         {{"PassWord", "B0ED7CE3EF6351581679EB01F27EB94E"}},
         {"UserPassWord.setStringValue(打印123)"},
         {"enpass = ******", "pass = ******"}},
        {"empty password",
         {{"PassWord", kEmptyPasswordCipher}},
         {},
         {"enpass = ******", "pass = (null)"}},
        {"damaged password", {{"PassWord", "zz"}}, {}, {"enpass = ******", "pass = (null)"}},
        {"mode", {{"AuthMode", "域名"}}, {"AuthModeSelect.selectItemWithObjectValue(域名)"}, {}},
        {"unknown mode", {{"AuthMode", "指纹"}}, {}, {}},
        {"printer",
         {{"select_printer_name", "财务部打印机"}},
         {"SelectPrinter.addItemWithObjectValue(财务部打印机)",
          "SelectPrinter.selectItemWithObjectValue(财务部打印机)"},
         {}},
        {"card-swipe printer", {{"select_printer_name", "刷卡输出"}}, {}, {}},
        {"keys only other programs read",
         {{"MAC", "00:0A:FF:10:3C:07"}, {"DomainName", "CORP"}, {"SelectedPrinter", 42}},
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controls.clearCalls();
        log.clear();
        writeSettings({{"vantorix", c.settings}});
        const std::string serverIPMode = load();

        EXPECT_EQ(controls.calls(), c.calls);
        // The log is "GetLocaldata", then the whole file with secrets masked, then the masked
        // dictionary, then each key's own lines.
        Lines expected = {
            "GetLocaldata",
            "read data = " + nlohmann::json({{"vantorix", maskSecrets(c.settings)}}).dump(),
            maskSecrets(c.settings).dump()};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(log.lines(), expected);
        EXPECT_EQ(serverIPMode, c.serverIPMode);
    }
}

TEST_F(LoadSettings, AFullFileFillsEveryControlInOrder) {
    // The fixture file holds every key. The calls show the server mode is applied before the
    // address, and a printer is added before it is selected.
    writeFile(settingsFile, readFile(fixture("settings-binary.plist")));
    load();
    EXPECT_EQ(controls.calls(),
              (Lines{"ServerIP.setEnabled(NO)", "ServerIP.setStringValue(192.0.2.10:8080)",
                     "UserName.setStringValue(张三)", "UserPassWord.setStringValue(打印123)",
                     "AuthModeSelect.selectItemWithObjectValue(域名)",
                     "SelectPrinter.addItemWithObjectValue(财务部打印机)",
                     "SelectPrinter.selectItemWithObjectValue(财务部打印机)"}));
    // The card-swipe entry stays first, so the added printer is item 1 and selected.
    EXPECT_EQ(controls[ListOutlet::SelectPrinter].items, (Lines{"刷卡输出", "财务部打印机"}));
    EXPECT_EQ(controls[ListOutlet::SelectPrinter].selected, 1);
    // Neither the stored cipher nor the plain password may appear in any log line.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(kStoredPassword), std::string::npos) << line;
        EXPECT_EQ(line.find("打印123"), std::string::npos) << line;
    }
}

TEST_F(LoadSettings, AFileThatCannotBeUsedLeavesTheWindowAsItWas) {
    const struct {
        const char* name;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"empty dictionary",
         xmlPlist(nlohmann::json::object()),
         {"GetLocaldata", "read data = {}", "read file fail"}},
        {"array root", xmlPlist(nlohmann::json::array({"a"})), kNoFile},
        {"garbage", std::string("\x00\x9f garbage <plist", 17), kNoFile},
        {"empty file", "", kNoFile},
        {"empty settings",
         xmlPlist({{"vantorix", nlohmann::json::object()}}),
         {"GetLocaldata", R"(read data = {"vantorix":{}})", "not found cur user info fail"}},
        {"settings not a dictionary",
         xmlPlist({{"vantorix", "ServerIp"}}),
         {"GetLocaldata", R"(read data = {"vantorix":"ServerIp"})",
          "not found cur user info fail"}},
        {"no settings",
         xmlPlist({{"other", 1}}),
         {"GetLocaldata", R"(read data = {"other":1})", "not found cur user info fail"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        writeFile(settingsFile, c.bytes);
        load();
        EXPECT_EQ(log.lines(), c.lines);
        EXPECT_TRUE(controls.calls().empty());
    }

    log.clear();
    std::filesystem::remove(settingsFile);
    load();
    EXPECT_EQ(log.lines(), kNoFile) << "no file";

    // A folder where the file should be reads like a missing file. The kept mode stays at "1".
    std::filesystem::create_directory(settingsFile);
    log.clear();
    EXPECT_EQ(load(), "1");
    EXPECT_EQ(log.lines(), kNoFile) << "a folder at the path";
    EXPECT_TRUE(controls.calls().empty());
}
