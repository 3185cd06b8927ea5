#pragma once

#include <optional>
#include <string>
#include <vector>

// The nine controls of the login window, by the names the controller knows them by.
enum class Outlet {
    ServerIPLabel,
    ServerIP,
    AuthModeSelect,
    UserName,
    UserPassWord,
    AuthMessageDisplay,
    VerifyButton,
    SelectPrinter,
    authLabel,
};

// Receives the changes of a selection list's chosen item.
class ComboBoxDelegate {
public:
    virtual ~ComboBoxDelegate() = default;
    virtual void comboBoxSelectionDidChange() = 0;
};

// Every operation the controller performs on the window's controls. The Qt window implements it;
// tests use a recording fake. All calls happen on the main thread.
class LoginControls {
public:
    virtual ~LoginControls() = default;

    // Text fields, captions and the status line; for a selection list, its chosen item's value.
    virtual std::string stringValue(Outlet outlet) = 0;
    virtual void setStringValue(Outlet outlet, const std::string& text) = 0;
    virtual void setEnabled(Outlet outlet, bool enabled) = 0;
    virtual void setHidden(Outlet outlet, bool hidden) = 0;

    // Selection lists (AuthModeSelect, SelectPrinter).
    virtual void selectItemAtIndex(Outlet outlet, int index) = 0;
    virtual void setDelegate(Outlet outlet, ComboBoxDelegate* delegate) = 0;
    virtual std::optional<std::string> objectValueOfSelectedItem(Outlet outlet) = 0;
    virtual std::vector<std::string> objectValues(Outlet outlet) = 0;
    virtual void selectItemWithObjectValue(Outlet outlet, const std::string& value) = 0;
    virtual void addItemWithObjectValue(Outlet outlet, const std::string& value) = 0;
    // Replaces all items at once, in order: one change of the list however many items it holds.
    virtual void setItemsWithObjectValues(Outlet outlet, std::vector<std::string> values) = 0;

    // Keyboard focus: a control takes it; nothing means the window itself takes it, which ends any
    // editing in progress.
    virtual void makeFirstResponder(std::optional<Outlet> outlet) = 0;
};

// The actions the window's buttons, keys and background clicks trigger.
class LoginActions {
public:
    virtual ~LoginActions() = default;
    virtual void VerifyAuth() = 0;
    virtual void ConfirmButton() = 0;
    virtual void VerifyCancel() = 0;
    virtual void mouseUp() = 0;
};
