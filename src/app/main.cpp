#include <QApplication>
#include <QMainWindow>

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/WindowIcon.h"

int main(int argc, char* argv[]) {
    readCommandLine(argc, argv);
    QApplication application(argc, argv);
    QApplication::setWindowIcon(windowIcon());
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("打印服务登录"));
    AppDelegate delegate;
    delegate.setWindow(&window);
    window.show();
    delegate.applicationDidFinishLaunching();
    // The controller, gone before the window, cancels what still runs and waits for it: that takes
    // milliseconds.
    return QApplication::exec();
}
