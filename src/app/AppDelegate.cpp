#include "app/AppDelegate.h"

#include <QMainWindow>

#include "common/Log.h"
#include "login/UiViewController.h"

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
    Log("applicationDidFinishLaunching1");
    uiViewController_ = UiViewController::createWithView();
    Log("applicationDidFinishLaunching2");
    // The window owns the view from here on; the controller keeps its reference to it.
    window_->setCentralWidget(uiViewController_->view());
    window_->adjustSize();
    Log("applicationDidFinishLaunching3");
    uiViewController_->test();
}
