#include "login/UiViewController.h"

#include "common/Log.h"
#include "common/ProcessExit.h"
#include "login/AuthModes.h"
#include "login/LoginState.h"
#include "login/LoginView.h"
#include "printservice/HttpInterface.h"

UiViewController::UiViewController(LoginView& view) : view_(&view), exitProcess_(endProcess) {
    view.setActionTarget(this);
}

UiViewController::UiViewController(LoginControls& controls)
    : givenControls_(&controls), exitProcess_(endProcess) {}

UiViewController::~UiViewController() {
    // A view that outlives its controller must not call it any more.
    if (view_) {
        view_->setActionTarget(nullptr);
        view_->controls().setDelegate(ListOutlet::AuthModeSelect, nullptr);
    }
}

LoginView* UiViewController::view() const {
    return view_;
}

LoginControls& UiViewController::controls() const {
    return view_ ? view_->controls() : *givenControls_;
}

bool UiViewController::hasControls() const {
    return view_ || givenControls_;
}

void UiViewController::test() {
    controls().selectItemAtIndex(ListOutlet::AuthModeSelect, 0);
    controls().selectItemAtIndex(ListOutlet::SelectPrinter, 0);
    controls().setDelegate(ListOutlet::AuthModeSelect, this);
    GetLocalData();
    login::user_name.set(controls().stringValue(TextOutlet::UserName));
    login::pass_word.set(controls().stringValue(TextOutlet::UserPassWord));
}

void UiViewController::mouseUp() {
    controls().makeFirstResponder(std::nullopt);
}

void UiViewController::comboBoxSelectionDidChange() {
    Log("change");
    const std::optional<std::string> mode =
        controls().objectValueOfSelectedItem(ListOutlet::AuthModeSelect);
    Log("%@", {mode});

    const auto disableFields = [this] {
        controls().setEnabled(TextOutlet::UserName, false);
        controls().setEnabled(TextOutlet::UserPassWord, false);
    };
    if (mode == authmode::kUserPassword) {
        controls().setStringValue(TextOutlet::authLabel, "用户名：");
        controls().setEnabled(TextOutlet::UserName, true);
        controls().setEnabled(TextOutlet::UserPassWord, true);
        controls().setStringValue(TextOutlet::UserName, login::user_name.get().value_or(""));
        controls().setStringValue(TextOutlet::UserPassWord, login::pass_word.get().value_or(""));
    } else if (mode == authmode::kDomain) {
        controls().setStringValue(TextOutlet::authLabel, "域名：");
        const auto domainUser = HttpInterface::GetDomainAndUserName();
        controls().setStringValue(TextOutlet::UserName,
                                  domainUser ? domainUser->DomainName : "域名不存在");
        disableFields();
    } else if (mode == authmode::kMac) {
        controls().setStringValue(TextOutlet::authLabel, "Mac地址：");
        controls().setStringValue(TextOutlet::UserName,
                                  HttpInterface::GetMacAddress().value_or("获取mac地址失败"));
        disableFields();
    } else if (mode == authmode::kIp) {
        controls().setStringValue(TextOutlet::authLabel, "IP地址：");
        controls().setStringValue(TextOutlet::UserName,
                                  HttpInterface::getIpAddresses().value_or("无网络连接"));
        disableFields();
    } else {
        Log("disable");
        disableFields();
    }
}
