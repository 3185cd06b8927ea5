#pragma once

#include <QMainWindow>

#include "app/AppDelegate.h"
#include "login/UiViewController.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bench {

// The login window started the way main starts it: the main window with its title, the application
// delegate, the window shown and then filled from the settings file by the controller. The caller
// creates the QApplication first and runs the event loop afterwards.
class ProductWindow {
public:
    // Loading and saving the given settings file, with the given endpoint map.
    ProductWindow(const std::string& settingsFile, const std::string& endpointMapFile);

    void start();

    QMainWindow& window() { return window_; }
    UiViewController& controller() { return *delegate_.uiViewController(); }
    QLineEdit* field(const char* name) const;
    QPushButton* button(const char* name) const;
    QComboBox* modeList() const;
    QComboBox* printerList() const;
    QLabel* statusLine() const;

    // Types the server address and credentials into the window, as a user would before a press.
    void typeCredentials(const std::string& server);

private:
    QMainWindow window_;
    AppDelegate delegate_;
};

}  // namespace bench
