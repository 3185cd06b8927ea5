/*
 * Builds the login window around an AppDelegate holding the print server client and settings
 * store, and gives benchmarks lookups of the window's child widgets by object name.
 */
#include "support/ProductWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "host/SystemHostIdentity.h"
#include "printservice/HttpTransport.h"

namespace bench {

ProductWindow::ProductWindow(const std::string& settingsFile, const std::string& endpointMapFile)
    : delegate_({printservice::PrintServerClient(std::make_shared<host::SystemHostIdentity>(),
                                                 endpointMapFile),
                 SettingsStore(settingsFile)}) {
    // The benchmarks are built outside the program's folder; the transport comes from the build.
    printservice::setTransportModuleForTesting(VANTORIX_TRANSPORT_MODULE);
    window_.setWindowTitle(QStringLiteral("打印服务登录"));
    // The delegate only stores this pointer, and applicationDidFinishLaunching builds the view
    // into it, so it is set before start.
    delegate_.setWindow(&window_);
}

void ProductWindow::start() {
    // The window is shown before the view exists, so a first-frame watch counts until the later
    // filling has been painted.
    window_.show();
    delegate_.applicationDidFinishLaunching();
}

QLineEdit* ProductWindow::field(const char* name) const {
    // findChild searches all descendants by object name and gives null when none matches,
    // including before start has built the view.
    return window_.findChild<QLineEdit*>(name);
}

QPushButton* ProductWindow::button(const char* name) const {
    return window_.findChild<QPushButton*>(name);
}

QComboBox* ProductWindow::modeList() const {
    return window_.findChild<QComboBox*>("AuthModeSelect");
}

QComboBox* ProductWindow::printerList() const {
    return window_.findChild<QComboBox*>("SelectPrinter");
}

QLabel* ProductWindow::statusLine() const {
    return window_.findChild<QLabel*>("AuthMessageDisplay");
}

// The lookups are dereferenced unchecked, so this needs start to have built the view; the user
// name and password are both "demo".
void ProductWindow::typeCredentials(const std::string& server) {
    field("ServerIP")->setText(QString::fromStdString(server));
    field("UserName")->setText(QStringLiteral("demo"));
    field("UserPassWord")->setText(QStringLiteral("demo"));
}

}  // namespace bench
