#include "login/UiViewController.h"

#include "common/Log.h"
#include "common/ProcessExit.h"
#include "login/AuthModes.h"
#include "login/LoginState.h"
#include "login/LoginView.h"
#include "printservice/HttpInterface.h"

std::unique_ptr<UiViewController> UiViewController::createWithView() {
    return std::unique_ptr<UiViewController>(new UiViewController(std::make_unique<LoginView>()));
}

UiViewController::UiViewController(std::unique_ptr<LoginView> view)
    : ownedView_(std::move(view)), controls_(*ownedView_), exitProcess_(endProcess) {
    ownedView_->setActionTarget(this);
}

UiViewController::UiViewController(LoginControls& controls)
    : controls_(controls), exitProcess_(endProcess) {}

UiViewController::~UiViewController() = default;

QWidget* UiViewController::view() const {
    return ownedView_.get();
}

void UiViewController::test() {
    controls_.selectItemAtIndex(Outlet::AuthModeSelect, 0);
    controls_.selectItemAtIndex(Outlet::SelectPrinter, 0);
    controls_.setDelegate(Outlet::AuthModeSelect, this);
    GetLocalData();
    login::user_name.set(controls_.stringValue(Outlet::UserName));
    login::pass_word.set(controls_.stringValue(Outlet::UserPassWord));
}

void UiViewController::mouseUp() {
    controls_.makeFirstResponder(std::nullopt);
}

void UiViewController::comboBoxSelectionDidChange() {
    Log("change");
    const std::optional<std::string> mode =
        controls_.objectValueOfSelectedItem(Outlet::AuthModeSelect);
    Log("%@", {mode});

    const auto disableFields = [this] {
        controls_.setEnabled(Outlet::UserName, false);
        controls_.setEnabled(Outlet::UserPassWord, false);
    };
    if (mode == authmode::kUserPassword) {
        controls_.setStringValue(Outlet::authLabel, "用户名：");
        controls_.setEnabled(Outlet::UserName, true);
        controls_.setEnabled(Outlet::UserPassWord, true);
        controls_.setStringValue(Outlet::UserName, login::user_name.get().value_or(""));
        controls_.setStringValue(Outlet::UserPassWord, login::pass_word.get().value_or(""));
    } else if (mode == authmode::kDomain) {
        controls_.setStringValue(Outlet::authLabel, "域名：");
        const auto domainUser = HttpInterface::GetDomainAndUserName();
        controls_.setStringValue(Outlet::UserName,
                                 domainUser ? domainUser->DomainName : "域名不存在");
        disableFields();
    } else if (mode == authmode::kMac) {
        controls_.setStringValue(Outlet::authLabel, "Mac地址：");
        controls_.setStringValue(Outlet::UserName,
                                 HttpInterface::GetMacAddress().value_or("获取mac地址失败"));
        disableFields();
    } else if (mode == authmode::kIp) {
        controls_.setStringValue(Outlet::authLabel, "IP地址：");
        controls_.setStringValue(Outlet::UserName,
                                 HttpInterface::getIpAddresses().value_or("无网络连接"));
        disableFields();
    } else {
        Log("disable");
        disableFields();
    }
}
