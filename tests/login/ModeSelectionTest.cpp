#include "LoginTestFixture.h"
#include "login/UiViewController.h"

namespace {

using Lines = std::vector<std::string>;

class ModeSelection : public LoginTest {
protected:
    ModeSelection() : controller(controls) {
        controls.setDelegate(ListOutlet::AuthModeSelect, &controller);
        login::user_name.set("saved-user");
        login::pass_word.set("saved-pass");
        controls[TextOutlet::UserName].text = "typed-user";
        controls[TextOutlet::UserPassWord].text = "typed-pass";
        controls.clearCalls();
    }

    void choose(const std::string& mode) {
        controls.selectItemWithObjectValue(ListOutlet::AuthModeSelect, mode);
        // Only the handler's own operations count.
        auto calls = controls.calls();
        calls.erase(calls.begin());
        handlerCalls = calls;
        controls.clearCalls();
    }

    UiViewController controller;
    Lines handlerCalls;
};

}  // namespace

TEST_F(ModeSelection, EachModeSetsItsCaptionIdentityAndFields) {
    identity->mac = "00:0A:FF:10:3C:07";
    identity->ip = "192.0.2.5";
    identity->domainUser = host::DomainUser{"alice", "CORP"};
    const struct {
        const char* mode;
        Lines calls;
    } cases[] = {
        {"域名",
         {"authLabel.setStringValue(域名：)", "UserName.setStringValue(CORP)",
          "UserName.setEnabled(NO)", "UserPassWord.setEnabled(NO)"}},
        {"Mac地址",
         {"authLabel.setStringValue(Mac地址：)", "UserName.setStringValue(00:0A:FF:10:3C:07)",
          "UserName.setEnabled(NO)", "UserPassWord.setEnabled(NO)"}},
        {"IP地址",
         {"authLabel.setStringValue(IP地址：)", "UserName.setStringValue(192.0.2.5)",
          "UserName.setEnabled(NO)", "UserPassWord.setEnabled(NO)"}},
        {"用户名密码",
         {"authLabel.setStringValue(用户名：)", "UserName.setEnabled(YES)",
          "UserPassWord.setEnabled(YES)", "UserName.setStringValue(saved-user)",
          "UserPassWord.setStringValue(saved-pass)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        log.clear();
        choose(c.mode);
        EXPECT_EQ(handlerCalls, c.calls);
        EXPECT_EQ(log.lines(), (Lines{"change", c.mode}));
    }
    EXPECT_EQ(controls[TextOutlet::UserPassWord].text, "saved-pass");
}

TEST_F(ModeSelection, AProbeThatFailsShowsItsTextInTheUserField) {
    const struct {
        const char* mode;
        const char* shown;
    } cases[] = {{"域名", "域名不存在"}, {"Mac地址", "获取mac地址失败"}, {"IP地址", "无网络连接"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        choose(c.mode);
        EXPECT_EQ(controls[TextOutlet::UserName].text, c.shown);
        EXPECT_FALSE(controls[TextOutlet::UserName].enabled);
        EXPECT_FALSE(controls[TextOutlet::UserPassWord].enabled);
        EXPECT_EQ(controls[TextOutlet::UserPassWord].text, "typed-pass");
    }
}

TEST_F(ModeSelection, AnEmptyDomainIsShownAsItIs) {
    identity->domainUser = host::DomainUser{"alice", ""};
    choose("域名");
    EXPECT_EQ(controls[TextOutlet::UserName].text, "");
}

TEST_F(ModeSelection, NoChosenModeDisablesBothFieldsAndKeepsTheRest) {
    choose("not an item");
    EXPECT_EQ(handlerCalls, (Lines{"UserName.setEnabled(NO)", "UserPassWord.setEnabled(NO)"}));
    EXPECT_EQ(log.lines(), (Lines{"change", "(null)", "disable"}));
    EXPECT_EQ(controls[TextOutlet::authLabel].text, "用户名：");
    EXPECT_EQ(controls[TextOutlet::UserName].text, "typed-user");
}

TEST_F(ModeSelection, AMouseUpOnTheBackgroundEndsEditing) {
    controls.makeFirstResponder(TextOutlet::UserName);
    controller.mouseUp();
    EXPECT_EQ(controls.firstResponder(), std::nullopt);
    EXPECT_EQ(controls.calls().back(), "window.makeFirstResponder(nil)");
}
