// The login client's start, run as main runs it, with the settings file given on the command line.
//   product-window <settings-file>
//       writes "shown <ns>" once the window's first frame, filled from the settings, is complete;
//       then ends
//   product-window <settings-file> --cancel-pending <server-address>
//       after "shown", types the address and credentials and presses Verify; on a byte on standard
//       input writes "press <ns>" and presses Cancel
#include <unistd.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/Paths.h"
#include "common/ProcessExit.h"
#include "support/FirstPaint.h"
#include "support/Marks.h"
#include "support/ProductWindow.h"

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

}  // namespace

int main(int argc, char* argv[]) {
    bench::writeMark("main");
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <settings-file> [--cancel-pending <server>]\n", argv[0]);
        return 2;
    }
    paths::setSettingsFile(argv[1]);
    const bool cancelPending = argc > 3 && std::strcmp(argv[2], "--cancel-pending") == 0;
    const std::string server = cancelPending ? argv[3] : "";

    // From here on as main does it.
    QApplication application(argc, argv);
    bench::writeMark("application");
    bench::ProductWindow product;
    bench::whenFirstFrameComplete(&product.window(),
                                  [&product, cancelPending, server](int64_t frameNs) {
                                      bench::writeMark("shown", frameNs);
                                      if (!cancelPending) {
                                          endProcess(0);
                                      }
                                      pressVerifyThenWaitForCancel(product, server);
                                  });
    product.start();
    bench::writeMark("window");
    endProcess(application.exec());
}
