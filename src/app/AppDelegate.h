#pragma once

#include <memory>

class QMainWindow;
class UiViewController;

// Puts the login window's controller into the main window once the application has launched, and
// keeps it for the life of the process.
class AppDelegate {
public:
    AppDelegate();
    ~AppDelegate();

    void applicationDidFinishLaunching();

    QMainWindow* window() const { return window_; }
    void setWindow(QMainWindow* window) { window_ = window; }
    UiViewController* uiViewController() const { return uiViewController_.get(); }

private:
    QMainWindow* window_ = nullptr;
    std::unique_ptr<UiViewController> uiViewController_;
};
