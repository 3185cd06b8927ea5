#include "app/AppDelegate.h"

#include <QApplication>
#include <QFont>
#include <QMainWindow>

#include "common/Log.h"
#include "login/UiViewController.h"

namespace {

// The window's texts are Chinese. With a Chinese font (from fonts-noto-cjk, which the package
// requires) as the application's font, every text is shaped with the font it is drawn in, instead
// of each Chinese run first missing in the default Latin font and going through the fallback
// search. The size stays the platform's.
void useChineseFont() {
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("Noto Sans CJK SC"));
    QApplication::setFont(font);
}

}  // namespace

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
    Log("applicationDidFinishLaunching1");
    useChineseFont();
    uiViewController_ = UiViewController::createWithView();
    Log("applicationDidFinishLaunching2");
    // The window owns the view from here on; the controller keeps its reference to it.
    window_->setCentralWidget(uiViewController_->view());
    window_->adjustSize();
    Log("applicationDidFinishLaunching3");
    uiViewController_->test();
}
