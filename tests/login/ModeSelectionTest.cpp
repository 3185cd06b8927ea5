/*
 * Checks what the controller does to the caption, the user and password fields and its log when a
 * login mode is picked, and that a mouse-up clears the first responder. Each pick goes through
 * RecordingControls, whose changed selection calls the controller's mode delegate, so a test only
 * chooses a value and then reads the fake's state and the log.
 */
#include "LoginTestFixture.h"
#include "login/UiViewController.h"

namespace {

using Lines = std::vector<std::string>;

class ModeSelection : public LoginTest {
protected:
    // Saved values are set before controller.test() and typed values after it, with calls and log
    // cleared in between, so each test sees only what its own choice does and can tell saved text
    // from typed text.
    ModeSelection() : controller(controls, services()) {
        // The fields as the start left them, which the controller keeps.
        controls[TextOutlet::UserName].text = "saved-user";
        controls[TextOutlet::UserPassWord].text = "saved-pass";
        controller.test();
        controls.clearCalls();
        log.clear();
        controls[TextOutlet::UserName].text = "typed-user";
        controls[TextOutlet::UserPassWord].text = "typed-pass";
    }

    // A value not in the list selects index -1, which still reaches the delegate when something
    // was chosen before.
    void choose(const std::string& mode) {
        controls.selectItemWithObjectValue(ListOutlet::AuthModeSelect, mode);
    }

    UiViewController controller;
};

}  // namespace

TEST_F(ModeSelection, EachModeSetsItsCaptionIdentityAndFields) {
    identity->mac = "00:0A:FF:10:3C:07";
    identity->ip = "192.0.2.5";
    identity->domainUser = host::DomainUser{"alice", "CORP"};
    const struct {
        const char* mode;
        const char* caption;
        const char* user;
        const char* password;  // the password field's text afterwards
        bool editable;         // both fields: the user field read-only, the password disabled
    } cases[] = {
        {"域名", "域名：", "CORP", "typed-pass", false},
        {"Mac地址", "Mac地址：", "00:0A:FF:10:3C:07", "typed-pass", false},
        {"IP地址", "IP地址：", "192.0.2.5", "typed-pass", false},
        {"用户名密码", "用户名：", "saved-user", "saved-pass", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        log.clear();
        // Reset each turn, since the user-and-password case puts the saved password back; the
        // locked modes must leave the typed text as it is.
        controls[TextOutlet::UserPassWord].text = "typed-pass";
        choose(c.mode);
        EXPECT_EQ(controls[TextOutlet::authLabel].text, c.caption);
        EXPECT_EQ(controls[TextOutlet::UserName].text, c.user);
        EXPECT_EQ(controls[TextOutlet::UserPassWord].text, c.password);
        EXPECT_EQ(controls[TextOutlet::UserName].editable, c.editable);
        EXPECT_TRUE(controls[TextOutlet::UserName].enabled);
        EXPECT_EQ(controls[TextOutlet::UserPassWord].enabled, c.editable);
        EXPECT_EQ(log.lines(), (Lines{"change", c.mode}));
    }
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
        EXPECT_FALSE(controls[TextOutlet::UserName].editable);
        EXPECT_FALSE(controls[TextOutlet::UserPassWord].enabled);
        EXPECT_EQ(controls[TextOutlet::UserPassWord].text, "typed-pass");
    }
}

TEST_F(ModeSelection, AnEmptyDomainIsShownAsItIs) {
    // A present but empty domain gives empty text, not the domain's failure text.
    identity->domainUser = host::DomainUser{"alice", ""};
    choose("域名");
    EXPECT_EQ(controls[TextOutlet::UserName].text, "");
}

TEST_F(ModeSelection, NoChosenModeLocksBothFieldsAndKeepsTheRest) {
    // The unknown value moves the choice to -1, so the log shows the change with a null mode and
    // then disable.
    choose("not an item");
    EXPECT_FALSE(controls[TextOutlet::UserName].editable);
    EXPECT_FALSE(controls[TextOutlet::UserPassWord].enabled);
    EXPECT_EQ(log.lines(), (Lines{"change", "(null)", "disable"}));
    EXPECT_EQ(controls[TextOutlet::authLabel].text, "用户名：");
    EXPECT_EQ(controls[TextOutlet::UserName].text, "typed-user");
}

TEST_F(ModeSelection, AMouseUpOnTheBackgroundEndsEditing) {
    controls.makeFirstResponder(TextOutlet::UserName);
    controller.mouseUp();
    EXPECT_EQ(controls.firstResponder(), std::nullopt);
}
