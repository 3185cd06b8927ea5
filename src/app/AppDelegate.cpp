#include "app/AppDelegate.h"

#include <QMainWindow>

#include "common/Log.h"
#include "common/Paths.h"
#include "login/LoginView.h"
#include "login/UiViewController.h"

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
    Log("applicationDidFinishLaunching1");
    // The window owns the view, from its creation on; the controller only refers to it.
    auto* view = new LoginView(window_);
    uiViewController_ =
        std::make_unique<UiViewController>(*view, SettingsStore(paths::settingsFile()));
    Log("applicationDidFinishLaunching2");
    window_->setCentralWidget(view);
    window_->adjustSize();
    Log("applicationDidFinishLaunching3");
    uiViewController_->test();
}
