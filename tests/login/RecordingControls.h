#pragma once

#include <map>
#include <string>
#include <vector>

#include "login/LoginControls.h"

// A fake of the window's controls that keeps their state like the real window and records every
// change, in order, as text such as "ServerIP.setEnabled(NO)"; reads are not recorded. A change of
// AuthModeSelect's chosen item reaches its delegate, as in the real window.
class RecordingControls : public LoginControls {
public:
    struct Control {
        std::string text;
        bool enabled = true;
        bool editable = true;
        bool hidden = false;
        std::vector<std::string> items;
        int selected = -1;
    };

    RecordingControls();

    std::string stringValue(TextOutlet outlet) override;
    void setStringValue(TextOutlet outlet, const std::string& text) override;
    void setEnabled(Outlet outlet, bool enabled) override;
    void setEditable(TextOutlet outlet, bool editable) override;
    void setHidden(Outlet outlet, bool hidden) override;
    std::string stringValue(ListOutlet outlet) override;
    void selectItemAtIndex(ListOutlet outlet, int index) override;
    void setDelegate(ListOutlet outlet, QObject* delegate,
                     std::function<void()> selectionDidChange) override;
    std::optional<std::string> objectValueOfSelectedItem(ListOutlet outlet) override;
    std::vector<std::string> objectValues(ListOutlet outlet) override;
    void selectItemWithObjectValue(ListOutlet outlet, const std::string& value) override;
    void addItemWithObjectValue(ListOutlet outlet, const std::string& value) override;
    void setItemsWithObjectValues(ListOutlet outlet, std::vector<std::string> values) override;
    void makeFirstResponder(std::optional<Outlet> outlet) override;
    void disableInput() override;

    Control& operator[](Outlet outlet) { return controls_[outlet]; }
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    std::optional<Outlet> firstResponder() const { return firstResponder_; }

private:
    void record(Outlet outlet, const std::string& operation);
    void select(ListOutlet outlet, int index);

    std::map<Outlet, Control> controls_;
    std::vector<std::string> calls_;
    std::function<void()> modeDelegate_;
    std::optional<Outlet> firstResponder_;
};
