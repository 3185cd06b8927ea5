#include <QApplication>
#include <QMainWindow>

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/WindowIcon.h"
#include "common/ProcessExit.h"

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
    // Leave without destructors: an authentication task may still be waiting on the server.
    endProcess(application.exec());
}
