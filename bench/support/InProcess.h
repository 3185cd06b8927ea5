#pragma once

#include <cstdio>
#include <memory>

#include "support/BenchFiles.h"
#include "support/ProductWindow.h"
#include "support/WatchedApplication.h"

namespace bench {

// The login client running inside a benchmark, as main runs it, on the offscreen platform unless
// another is chosen: the application, the window started and its first frame complete.
// Its settings and endpoint map files are in a scratch folder and absent, so the window starts
// empty, and the host identity is the system's own. What the client writes to standard output goes
// to standard error, so that the benchmark's own output holds its table rows alone.
class InProcess {
public:
    InProcess(int& argc, char** argv);

    WatchedApplication& application() { return *application_; }
    ProductWindow& product() { return *product_; }
    // Where the benchmark writes its rows: the standard output the program was given.
    std::FILE* table() const { return table_; }

    // Ends the benchmark at once, as the client ends: an authentication task may still be waiting
    // on its server, so nothing is destroyed but the scratch folder.
    [[noreturn]] void finish(int status);

private:
    std::FILE* table_ = nullptr;
    ScratchFolder scratch_;
    std::unique_ptr<WatchedApplication> application_;
    std::unique_ptr<ProductWindow> product_;
};

}  // namespace bench
