#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <iostream>
#include <thread>

#include "demo-server/DemoAccounts.h"
#include "demo-server/DemoOptions.h"
#include "demo-server/DemoServer.h"

namespace {

DemoAccounts loadData(const DemoOptions& options) {
    return options.dataFile ? loadDemoAccounts(*options.dataFile) : defaultDemoAccounts();
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedDemoOptions parsed =
        parseDemoOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.options) {
        std::cerr << "vantorix-demo-server: " << parsed.error << "\n" << kDemoUsage;
        return 2;
    }
    const DemoOptions& options = *parsed.options;
    if (options.help) {
        std::cout << kDemoUsage;
        return 0;
    }

    DemoAccounts data;
    try {
        data = loadData(options);
    } catch (const DemoDataError& error) {
        std::cerr << "vantorix-demo-server: " << error.what() << "\n";
        return 1;
    }

    // Blocked before any thread starts, so that only the sigwait below receives them. A shell
    // starts background jobs with SIGINT ignored, and an ignored signal never reaches sigwait, so
    // the default action is put back first: the server stops on either signal however started.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);

    DemoServer server(std::move(data), {options.refuseAll, options.delay}, std::cout, options.tls);
    if (!server.usable()) {
        std::cerr << "vantorix-demo-server: cannot use the TLS certificate "
                  << options.tls->certificateFile << " with the key " << options.tls->keyFile
                  << "\n";
        return 1;
    }
    const auto port = server.bind(options.host, options.port);
    if (!port) {
        std::cerr << "vantorix-demo-server: cannot listen on " << options.host << ":"
                  << options.port << "\n";
        return 1;
    }
    std::cout << "listening on " << (options.tls ? "https://" : "http://") << options.host << ":"
              << *port << std::endl;

    std::atomic<bool> served{true};
    std::thread runner([&] {
        served = server.run();
        if (!served) {
            kill(getpid(), SIGTERM);  // wakes the sigwait below
        }
    });
    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    runner.join();
    std::cout << (served ? "stopped" : "stopped: the server failed") << std::endl;
    return served ? 0 : 1;
}
