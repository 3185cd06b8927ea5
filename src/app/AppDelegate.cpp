#include "app/AppDelegate.h"

#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>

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
    // The window takes the view's size where the screen has room for it; on a smaller screen, or
    // at a large scale, it is as large as the screen allows and scrolls the view, which follows
    // the keyboard focus.
    auto* scroller = new QScrollArea(window_);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setWidget(view);
    window_->setCentralWidget(scroller);
    // A screen whose size is not known yet (Wayland before the window shows) bounds nothing.
    const QSize room = window_->screen()->availableGeometry().size();
    window_->resize(room.isEmpty() ? view->sizeHint() : view->sizeHint().boundedTo(room));
    Log("applicationDidFinishLaunching3");
    uiViewController_->test();
}
