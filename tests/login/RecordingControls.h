#pragma once

#include <map>
#include <string>
#include <vector>

#include "login/LoginControls.h"

// A fake of the window's controls that keeps their state like the real window and records every
// operation, in order, as text such as "ServerIP.setEnabled(NO)". A change of AuthModeSelect's
// chosen item reaches its delegate, as in the real window.
class RecordingControls : public LoginControls {
public:
    struct Control {
        std::string text;
        bool enabled = true;
        bool hidden = false;
        std::vector<std::string> items;
        int selected = -1;
    };

    RecordingControls();

    std::string stringValue(Outlet outlet) override;
    void setStringValue(Outlet outlet, const std::string& text) override;
    void setEnabled(Outlet outlet, bool enabled) override;
    void setHidden(Outlet outlet, bool hidden) override;
    void selectItemAtIndex(Outlet outlet, int index) override;
    void setDelegate(Outlet outlet, ComboBoxDelegate* delegate) override;
    std::optional<std::string> objectValueOfSelectedItem(Outlet outlet) override;
    std::vector<std::string> objectValues(Outlet outlet) override;
    void selectItemWithObjectValue(Outlet outlet, const std::string& value) override;
    void addItemWithObjectValue(Outlet outlet, const std::string& value) override;
    void setItemsWithObjectValues(Outlet outlet, std::vector<std::string> values) override;
    void makeFirstResponder(std::optional<Outlet> outlet) override;

    Control& operator[](Outlet outlet) { return controls_[outlet]; }
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    std::optional<Outlet> firstResponder() const { return firstResponder_; }

private:
    void record(Outlet outlet, const std::string& operation);
    void select(Outlet outlet, int index);

    std::map<Outlet, Control> controls_;
    std::vector<std::string> calls_;
    ComboBoxDelegate* modeDelegate_ = nullptr;
    std::optional<Outlet> firstResponder_;
};

const char* outletName(Outlet outlet);
