/*
 * Sets up the in-process client and blocks in a local event loop until its first frame is
 * complete; finish later ends the process without tearing the client down.
 */
#include "support/InProcess.h"

#include <unistd.h>

#include <QEventLoop>
#include <cstdlib>

#include "common/ProcessExit.h"
#include "support/FirstPaint.h"

namespace bench {

InProcess::InProcess(int& argc, char** argv) {
    std::fflush(stdout);
    // table_ keeps a copy of the original descriptor 1 before dup2 points it at standard error,
    // and the flush before it keeps bytes already buffered for stdout on the original output.
    table_ = fdopen(dup(STDOUT_FILENO), "w");
    dup2(STDERR_FILENO, STDOUT_FILENO);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    application_ = std::make_unique<WatchedApplication>(argc, argv);
    product_ = std::make_unique<ProductWindow>(scratch_.file("VirtualFile"),
                                               scratch_.file("VirtualConfig"));
    QEventLoop painted;
    whenFirstFrameComplete(&product_->window(), [&painted](int64_t) { painted.quit(); });
    product_->start();
    painted.exec();
}

void InProcess::finish(int status) {
    std::fflush(table_);
    scratch_.remove();
    endProcess(status);
}

}  // namespace bench
