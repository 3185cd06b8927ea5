#pragma once

#include <compare>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class QObject;

// The eight controls of the login window the controller works on, by the names it knows them by, in
// two kinds: an operation of one kind cannot be called on a control of the other.
//
// Text fields, captions and the status line.
enum class TextOutlet {
    ServerIPLabel,
    ServerIP,
    UserName,
    UserPassWord,
    AuthMessageDisplay,
    authLabel,
};
// Selection lists.
enum class ListOutlet {
    AuthModeSelect,
    SelectPrinter,
};
// Any of the eight, for what every control has: enabled, hidden, the keyboard focus.
struct Outlet {
    constexpr Outlet(TextOutlet text) : kind(text) {}
    constexpr Outlet(ListOutlet list) : kind(list) {}
    friend bool operator==(const Outlet&, const Outlet&) = default;
    friend auto operator<=>(const Outlet&, const Outlet&) = default;

    std::variant<TextOutlet, ListOutlet> kind;
};

// Every operation the controller performs on the window's controls. The view holds the Qt
// implementation; tests use a recording fake. All calls happen on the main thread.
class LoginControls {
public:
    virtual ~LoginControls() = default;

    virtual std::string stringValue(TextOutlet outlet) = 0;
    virtual void setStringValue(TextOutlet outlet, const std::string& text) = 0;

    virtual void setEnabled(Outlet outlet, bool enabled) = 0;
    // Whether the user can change a field's text. A field that cannot still takes the focus and is
    // read and seen whole; captions and the status line are never editable.
    virtual void setEditable(TextOutlet outlet, bool editable) = 0;
    virtual void setHidden(Outlet outlet, bool hidden) = 0;

    // The text the list shows, which is its chosen item's value ("" when none is chosen).
    virtual std::string stringValue(ListOutlet outlet) = 0;
    virtual void selectItemAtIndex(ListOutlet outlet, int index) = 0;
    // What runs for the delegate whenever the list's chosen item changes, for as long as the
    // delegate lives, so that either may go first; a null delegate stops it.
    virtual void setDelegate(ListOutlet outlet, QObject* delegate,
                             std::function<void()> selectionDidChange) = 0;
    virtual std::optional<std::string> objectValueOfSelectedItem(ListOutlet outlet) = 0;
    virtual std::vector<std::string> objectValues(ListOutlet outlet) = 0;
    virtual void selectItemWithObjectValue(ListOutlet outlet, const std::string& value) = 0;
    virtual void addItemWithObjectValue(ListOutlet outlet, const std::string& value) = 0;
    // Replaces all items at once, in order: one change of the list however many items it holds.
    virtual void setItemsWithObjectValues(ListOutlet outlet, std::vector<std::string> values) = 0;

    // Keyboard focus: a control takes it. Nothing ends any editing in progress and leaves the focus
    // where it is, on the control the user pressed.
    virtual void makeFirstResponder(std::optional<Outlet> outlet) = 0;

    // Once a login is saved and the window is about to close: every control but Cancel is disabled,
    // and Cancel has the focus.
    virtual void disableInput() = 0;
};
