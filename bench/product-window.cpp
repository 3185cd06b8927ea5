// The login client's start, run as main runs it, with the settings file given on the command line.
//   product-window <settings-file>
//       writes "shown <ns>" once the window's first frame, filled from the settings, is complete;
//       then ends
//   product-window <settings-file> --cancel-pending <server-address>
//       after "shown", types the address and credentials and presses Verify; on a byte on standard
//       input writes "press <ns>" and presses Cancel
//   product-window <settings-file> --first-verify <server-address>
//       after "shown", types the address and credentials, writes "press <ns>" and presses Verify;
//       writes "refreshed <ns>" once the window shows "打印机刷新成功", then ends
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <cstdio>
#include <string>

#include "common/Paths.h"
#include "common/ProcessExit.h"
#include "support/FirstPaint.h"
#include "support/Marks.h"
#include "support/ProductWindow.h"
#include "support/WatchedApplication.h"

namespace {

void pressVerifyThenWaitForCancel(bench::ProductWindow& product, const std::string& server) {
    product.typeCredentials(server);
    product.button("VerifyButton")->click();
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(input, &QSocketNotifier::activated, [&product] {
        bench::writeMark("press");
        product.button("CancelButton")->click();
    });
}

// The first request of the process, which also loads the HTTP transport.
void verifyOnceThenEnd(bench::ProductWindow& product, const std::string& server,
                       bench::WatchedApplication& application) {
    product.typeCredentials(server);
    application.afterHandOff = [&product] {
        if (product.statusLine()->text() == QStringLiteral("打印机刷新成功")) {
            bench::writeMark("refreshed");
            endProcess(0);
        }
    };
    bench::writeMark("press");
    product.button("VerifyButton")->click();
}

}  // namespace

int main(int argc, char* argv[]) {
    bench::writeMark("main");
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s <settings-file> [--cancel-pending|--first-verify <server>]\n",
                     argv[0]);
        return 2;
    }
    const std::string mode = argc > 3 ? argv[2] : "";
    const std::string server = argc > 3 ? argv[3] : "";

    // From here on as main does it; the application only watches the hand-offs to the window.
    bench::WatchedApplication application(argc, argv);
    bench::writeMark("application");
    bench::ProductWindow product(argv[1], paths::kEndpointMapFile);
    const auto shown = [&](int64_t frameNs) {
        bench::writeMark("shown", frameNs);
        if (mode == "--cancel-pending") {
            pressVerifyThenWaitForCancel(product, server);
        } else if (mode == "--first-verify") {
            verifyOnceThenEnd(product, server, application);
        } else {
            endProcess(0);
        }
    };
    bench::whenFirstFrameComplete(&product.window(), shown);
    product.start();
    bench::writeMark("window");
    endProcess(application.exec());
}
