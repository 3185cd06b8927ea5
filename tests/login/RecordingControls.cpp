#include "RecordingControls.h"

#include <algorithm>

#include "login/AuthModes.h"

const char* outletName(Outlet outlet) {
    switch (outlet) {
        case Outlet::ServerIPLabel:
            return "ServerIPLabel";
        case Outlet::ServerIP:
            return "ServerIP";
        case Outlet::AuthModeSelect:
            return "AuthModeSelect";
        case Outlet::UserName:
            return "UserName";
        case Outlet::UserPassWord:
            return "UserPassWord";
        case Outlet::AuthMessageDisplay:
            return "AuthMessageDisplay";
        case Outlet::VerifyButton:
            return "VerifyButton";
        case Outlet::SelectPrinter:
            return "SelectPrinter";
        case Outlet::authLabel:
            return "authLabel";
    }
    return "?";
}

RecordingControls::RecordingControls() {
    // The window as its layout file makes it.
    controls_[Outlet::ServerIPLabel].text = "服务器地址：";
    controls_[Outlet::AuthModeSelect].items = {authmode::kUserPassword, authmode::kDomain,
                                               authmode::kMac, authmode::kIp};
    controls_[Outlet::AuthModeSelect].selected = 0;
    controls_[Outlet::SelectPrinter].items = {kCardSwipeEntry};
    controls_[Outlet::SelectPrinter].selected = 0;
    controls_[Outlet::authLabel].text = "用户名：";
    controls_[Outlet::AuthMessageDisplay].hidden = true;
}

void RecordingControls::record(Outlet outlet, const std::string& operation) {
    calls_.push_back(std::string(outletName(outlet)) + "." + operation);
}

void RecordingControls::select(Outlet outlet, int index) {
    Control& control = controls_[outlet];
    const int previous = control.selected;
    control.selected = index;
    if (index >= 0) {
        control.text = control.items.at(static_cast<size_t>(index));
    }
    if (outlet == Outlet::AuthModeSelect && previous != index && modeDelegate_) {
        modeDelegate_->comboBoxSelectionDidChange();
    }
}

std::string RecordingControls::stringValue(Outlet outlet) {
    record(outlet, "stringValue");
    return controls_[outlet].text;
}

void RecordingControls::setStringValue(Outlet outlet, const std::string& text) {
    record(outlet, "setStringValue(" + text + ")");
    controls_[outlet].text = text;
}

void RecordingControls::setEnabled(Outlet outlet, bool enabled) {
    record(outlet, enabled ? "setEnabled(YES)" : "setEnabled(NO)");
    controls_[outlet].enabled = enabled;
}

void RecordingControls::setHidden(Outlet outlet, bool hidden) {
    record(outlet, hidden ? "setHidden(YES)" : "setHidden(NO)");
    controls_[outlet].hidden = hidden;
}

void RecordingControls::selectItemAtIndex(Outlet outlet, int index) {
    record(outlet, "selectItemAtIndex(" + std::to_string(index) + ")");
    select(outlet, index);
}

void RecordingControls::setDelegate(Outlet outlet, ComboBoxDelegate* delegate) {
    record(outlet, "setDelegate");
    if (outlet == Outlet::AuthModeSelect) {
        modeDelegate_ = delegate;
    }
}

std::optional<std::string> RecordingControls::objectValueOfSelectedItem(Outlet outlet) {
    record(outlet, "objectValueOfSelectedItem");
    const Control& control = controls_[outlet];
    if (control.selected < 0) {
        return std::nullopt;
    }
    return control.items.at(static_cast<size_t>(control.selected));
}

std::vector<std::string> RecordingControls::objectValues(Outlet outlet) {
    record(outlet, "objectValues");
    return controls_[outlet].items;
}

void RecordingControls::selectItemWithObjectValue(Outlet outlet, const std::string& value) {
    record(outlet, "selectItemWithObjectValue(" + value + ")");
    const auto& items = controls_[outlet].items;
    const auto found = std::find(items.begin(), items.end(), value);
    select(outlet, found == items.end() ? -1 : static_cast<int>(found - items.begin()));
}

void RecordingControls::addItemWithObjectValue(Outlet outlet, const std::string& value) {
    record(outlet, "addItemWithObjectValue(" + value + ")");
    controls_[outlet].items.push_back(value);
}

void RecordingControls::setItemsWithObjectValues(Outlet outlet, std::vector<std::string> values) {
    record(outlet, "setItemsWithObjectValues(" + std::to_string(values.size()) + " items)");
    controls_[outlet].items = std::move(values);
    // As in the window, the first item of the new list is chosen.
    select(outlet, controls_[outlet].items.empty() ? -1 : 0);
}

void RecordingControls::makeFirstResponder(std::optional<Outlet> outlet) {
    calls_.push_back(std::string("window.makeFirstResponder(") +
                     (outlet ? outletName(*outlet) : "nil") + ")");
    firstResponder_ = outlet;
}
