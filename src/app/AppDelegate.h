#pragma once

#include <memory>

#include "login/UiViewController.h"

class QMainWindow;

// Puts the login window's controller into the main window once the application has launched, and
// keeps it for the life of the process.
class AppDelegate {
public:
    // The controller it puts into the window works with the given services.
    explicit AppDelegate(
        UiViewController::Services services = UiViewController::Services::ofWorkstation());
    ~AppDelegate();

    void applicationDidFinishLaunching();

    QMainWindow* window() const { return window_; }
    void setWindow(QMainWindow* window) { window_ = window; }
    UiViewController* uiViewController() const { return uiViewController_.get(); }

private:
    UiViewController::Services services_;
    QMainWindow* window_ = nullptr;
    std::unique_ptr<UiViewController> uiViewController_;
};
