/*
 * Fakes the login window's controls: each outlet's state lives in one Control per Outlet in a map,
 * made on first use, and each changing call first appends a line such as
 * "UserName.setEditable(NO)" to calls_ and then updates that state. Every change of a list's
 * choice goes through select, which copies the chosen item into the control's text and, for
 * AuthModeSelect only, calls the delegate given to setDelegate when the index really changes.
 */
#include "RecordingControls.h"

#include <algorithm>

#include "login/AuthModes.h"

namespace {

const char* nameOf(TextOutlet outlet) {
    switch (outlet) {
        case TextOutlet::ServerIPLabel:
            return "ServerIPLabel";
        case TextOutlet::ServerIP:
            return "ServerIP";
        case TextOutlet::UserName:
            return "UserName";
        case TextOutlet::UserPassWord:
            return "UserPassWord";
        case TextOutlet::AuthMessageDisplay:
            return "AuthMessageDisplay";
        case TextOutlet::authLabel:
            return "authLabel";
    }
    // Reached only for a value outside the listed enumerators, such as one made by a cast.
    return "?";
}

const char* nameOf(ListOutlet outlet) {
    switch (outlet) {
        case ListOutlet::AuthModeSelect:
            return "AuthModeSelect";
        case ListOutlet::SelectPrinter:
            return "SelectPrinter";
    }
    return "?";
}

const char* outletName(Outlet outlet) {
    // Outlet holds either kind of outlet in a variant; the generic lambda picks the matching
    // nameOf overload.
    return std::visit([](auto kind) { return nameOf(kind); }, outlet.kind);
}

}  // namespace

RecordingControls::RecordingControls() {
    // The window as its layout file makes it.
    controls_[TextOutlet::ServerIPLabel].text = "服务器地址：";
    // The mode list holds each mode's caption in loginModes order with the first chosen; the
    // printer list starts with only the card-swipe entry.
    for (const LoginMode& mode : loginModes()) {
        controls_[ListOutlet::AuthModeSelect].items.emplace_back(mode.caption);
    }
    controls_[ListOutlet::AuthModeSelect].selected = 0;
    controls_[ListOutlet::SelectPrinter].items = {kCardSwipeEntry};
    controls_[ListOutlet::SelectPrinter].selected = 0;
    controls_[TextOutlet::authLabel].text = "用户名：";
    controls_[TextOutlet::AuthMessageDisplay].hidden = true;
}

void RecordingControls::record(Outlet outlet, const std::string& operation) {
    calls_.push_back(std::string(outletName(outlet)) + "." + operation);
}

void RecordingControls::select(ListOutlet outlet, int index) {
    Control& control = controls_[outlet];
    const int previous = control.selected;
    control.selected = index;
    // An index of -1 clears the choice but keeps the old text; an index past the items throws
    // std::out_of_range from at().
    if (index >= 0) {
        control.text = control.items.at(static_cast<size_t>(index));
    }
    // The delegate runs after the new state is stored, so it reads the new choice, and only on a
    // real change: choosing 2 while 2 is chosen is silent, while going from 0 to -1 fires it.
    if (outlet == ListOutlet::AuthModeSelect && previous != index && modeDelegate_) {
        modeDelegate_();
    }
}

std::string RecordingControls::stringValue(TextOutlet outlet) {
    return controls_[outlet].text;
}

void RecordingControls::setStringValue(TextOutlet outlet, const std::string& text) {
    record(outlet, "setStringValue(" + text + ")");
    controls_[outlet].text = text;
}

void RecordingControls::setEnabled(Outlet outlet, bool enabled) {
    record(outlet, enabled ? "setEnabled(YES)" : "setEnabled(NO)");
    controls_[outlet].enabled = enabled;
}

void RecordingControls::setEditable(TextOutlet outlet, bool editable) {
    record(outlet, editable ? "setEditable(YES)" : "setEditable(NO)");
    controls_[outlet].editable = editable;
}

void RecordingControls::setHidden(Outlet outlet, bool hidden) {
    record(outlet, hidden ? "setHidden(YES)" : "setHidden(NO)");
    controls_[outlet].hidden = hidden;
}

std::string RecordingControls::stringValue(ListOutlet outlet) {
    return objectValueOfSelectedItem(outlet).value_or("");
}

void RecordingControls::selectItemAtIndex(ListOutlet outlet, int index) {
    // Recorded before select, so any calls the delegate makes land after this line in calls_.
    record(outlet, "selectItemAtIndex(" + std::to_string(index) + ")");
    select(outlet, index);
}

void RecordingControls::setDelegate(ListOutlet outlet, QObject* delegate,
                                    std::function<void()> selectionDidChange) {
    record(outlet, "setDelegate");
    if (outlet == ListOutlet::AuthModeSelect) {
        // Only AuthModeSelect keeps a callback; a null delegate clears it, and for the other list
        // the call is only recorded.
        modeDelegate_ = delegate ? std::move(selectionDidChange) : nullptr;
    }
}

std::optional<std::string> RecordingControls::objectValueOfSelectedItem(ListOutlet outlet) {
    const Control& control = controls_[outlet];
    if (control.selected < 0) {
        return std::nullopt;
    }
    return control.items.at(static_cast<size_t>(control.selected));
}

std::vector<std::string> RecordingControls::objectValues(ListOutlet outlet) {
    return controls_[outlet].items;
}

void RecordingControls::selectItemWithObjectValue(ListOutlet outlet, const std::string& value) {
    record(outlet, "selectItemWithObjectValue(" + value + ")");
    const auto& items = controls_[outlet].items;
    const auto found = std::find(items.begin(), items.end(), value);
    // The first exact match wins, so of duplicate items the earlier one is chosen; no match gives
    // -1.
    select(outlet, found == items.end() ? -1 : static_cast<int>(found - items.begin()));
}

void RecordingControls::addItemWithObjectValue(ListOutlet outlet, const std::string& value) {
    record(outlet, "addItemWithObjectValue(" + value + ")");
    controls_[outlet].items.push_back(value);
}

void RecordingControls::setItemsWithObjectValues(ListOutlet outlet,
                                                 std::vector<std::string> values) {
    // Only the count is recorded, not the names.
    record(outlet, "setItemsWithObjectValues(" + std::to_string(values.size()) + " items)");
    controls_[outlet].items = std::move(values);
    // As in the window, the first item of the new list is chosen.
    select(outlet, controls_[outlet].items.empty() ? -1 : 0);
}

void RecordingControls::makeFirstResponder(std::optional<Outlet> outlet) {
    // A nullopt outlet is written as nil, the window giving up its first responder.
    calls_.push_back(std::string("window.makeFirstResponder(") +
                     (outlet ? outletName(*outlet) : "nil") + ")");
    firstResponder_ = outlet;
}

void RecordingControls::disableInput() {
    calls_.push_back("window.disableInput()");
    // One line is recorded for the whole call; the five input controls are switched off directly,
    // while the labels and message display are left as they are.
    for (const Outlet outlet : {Outlet(TextOutlet::ServerIP), Outlet(ListOutlet::AuthModeSelect),
                                Outlet(TextOutlet::UserName), Outlet(TextOutlet::UserPassWord),
                                Outlet(ListOutlet::SelectPrinter)}) {
        controls_[outlet].enabled = false;
    }
}
