#include "app/AppDelegate.h"

#include <QMainWindow>

#include "common/Log.h"
#include "login/LoginView.h"

AppDelegate::AppDelegate(UiViewController::Services services) : services_(std::move(services)) {}
AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
    Log("applicationDidFinishLaunching1");
    // The window owns the view, from its creation on; the controller only refers to it.
    auto* view = new LoginView(window_);
    uiViewController_ = std::make_unique<UiViewController>(*view, services_);
    Log("applicationDidFinishLaunching2");
    window_->setCentralWidget(view);
    window_->adjustSize();
    Log("applicationDidFinishLaunching3");
    uiViewController_->test();
}
