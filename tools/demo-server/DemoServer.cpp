/*
 * Answers every GET path by handing its path and query parameters to handleDemoRequest, holding
 * the reply for the configured delay, then logging one line. Construction picks a plain or TLS
 * server and installs the catch-all handler. bind() then run() block one thread, while stop() may
 * come from any thread. stateMutex_ and stateChanged_ guard stopping_ and running_, so stop()
 * waits until run() has returned and also cuts short any pending delay.
 */
#include "demo-server/DemoServer.h"

#include <sys/socket.h>

#include <utility>

#include "demo-server/DemoLog.h"

namespace {

// The TLS server is returned as its base type; whether its certificate and key loaded is checked
// later through usable().
std::unique_ptr<httplib::Server> serverFor(const std::optional<DemoTls>& tls) {
    if (!tls) {
        return std::make_unique<httplib::Server>();
    }
    return std::make_unique<httplib::SSLServer>(tls->certificateFile.c_str(), tls->keyFile.c_str());
}

}  // namespace

DemoServer::DemoServer(DemoAccounts data, DemoBehaviour behaviour, std::ostream& log,
                       const std::optional<DemoTls>& tls)
    : data_(std::move(data)), behaviour_(behaviour), log_(log), server_(serverFor(tls)) {
    // The library's default adds SO_REUSEPORT, which would let a second server share the port
    // and take some of the requests; address reuse alone still allows a quick restart.
    server_->set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        answer(request, response);
    });
}

DemoServer::~DemoServer() {
    stop();
}

std::optional<int> DemoServer::bind(const std::string& host, int port) {
    if (port == 0) {
        const int chosen = server_->bind_to_any_port(host);
        // Any result of zero or less counts as failure.
        return chosen > 0 ? std::optional<int>(chosen) : std::nullopt;
    }
    return server_->bind_to_port(host, port) ? std::optional<int>(port) : std::nullopt;
}

bool DemoServer::run() {
    {
        std::lock_guard lock(stateMutex_);
        // A stop() that came first makes run() return true without listening, as if stopped
        // normally.
        if (stopping_) {
            return true;
        }
        running_ = true;
    }
    const bool ended = server_->listen_after_bind();
    {
        std::lock_guard lock(stateMutex_);
        running_ = false;
    }
    // Lets stop() see running_ cleared without waiting out its 50 ms.
    stateChanged_.notify_all();
    return ended;
}

void DemoServer::stop() {
    std::unique_lock lock(stateMutex_);
    stopping_ = true;
    stateChanged_.notify_all();
    // The library ignores a stop that comes before its accept loop has started, so repeat it
    // until run() has returned.
    while (running_) {
        server_->stop();
        // The wait releases the lock, so run() can clear running_.
        stateChanged_.wait_for(lock, std::chrono::milliseconds(50));
    }
}

void DemoServer::waitDelay() {
    std::unique_lock lock(stateMutex_);
    // Returns early once stopping_ is set, so shutdown never waits out a long delay.
    stateChanged_.wait_for(lock, behaviour_.delay, [this] { return stopping_; });
}

void DemoServer::answer(const httplib::Request& request, httplib::Response& response) {
    DemoQuery query;
    for (const auto& [key, value] : request.params) {
        query.emplace(key, value);
    }
    const DemoReply reply = handleDemoRequest(data_, behaviour_.refuseAll, request.path, query);
    waitDelay();
    response.status = reply.status;
    response.set_content(reply.body.dump(), "application/json; charset=utf-8");
    // Handlers may run on several threads at once, so log lines are written one at a time.
    std::lock_guard lock(logMutex_);
    log_ << demoLogLine(currentLocalTime(), request.target, reply) << std::endl;
}
