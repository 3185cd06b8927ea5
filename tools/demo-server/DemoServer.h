#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "demo-server/DemoAccounts.h"
#include "demo-server/DemoHandler.h"
#include "demo-server/DemoOptions.h"

struct DemoBehaviour {
    bool refuseAll = false;
    std::chrono::milliseconds delay{0};
};

// Serves handleDemoRequest over HTTP, or over https with a certificate and key, and writes one line
// per answered request to log.
class DemoServer {
public:
    DemoServer(DemoAccounts data, DemoBehaviour behaviour, std::ostream& log,
               const std::optional<DemoTls>& tls = std::nullopt);
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    // False when the TLS certificate or key cannot be read or do not belong together; the server
    // then serves nothing.
    bool usable() const { return server_->is_valid(); }
    // Starts listening; port 0 picks a free one. Gives the port, or nothing when it cannot bind.
    std::optional<int> bind(const std::string& host, int port);
    // Accepts requests until stop(); false when it ended for another reason.
    bool run();
    // Ends run() and any pending delay; callable from any thread, before or during run().
    void stop();

private:
    void answer(const httplib::Request& request, httplib::Response& response);
    void waitDelay();

    const DemoAccounts data_;
    const DemoBehaviour behaviour_;
    std::ostream& log_;
    std::mutex logMutex_;
    // An httplib::SSLServer with TLS.
    std::unique_ptr<httplib::Server> server_;

    std::mutex stateMutex_;
    std::condition_variable stateChanged_;
    bool stopping_ = false;
    bool running_ = false;
};
