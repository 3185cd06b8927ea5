/*
 * Runs an HTTP server on its own thread that answers every GET with the fixed JSON body. It
 * records the target of the latest request under a mutex, and the calling thread reads it through
 * lastTarget.
 */
#include "support/AnsweringServer.h"

#include <chrono>
#include <stdexcept>

namespace bench {

AnsweringServer::AnsweringServer(std::string body) : body_(std::move(body)) {
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard lock(mutex_);
            lastTarget_ = request.target;
        }
        response.status = 200;
        response.set_content(body_, "application/json");
    });
    // The system chooses the port; a non-positive result means binding failed.
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("answering server cannot bind");
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Stopping a server that has not started listening yet would leave its thread running.
    while (!server_.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

AnsweringServer::~AnsweringServer() {
    server_.stop();
    // stop makes listen_after_bind return, so the join does not hang.
    thread_.join();
}

std::string AnsweringServer::address() const {
    return "127.0.0.1:" + std::to_string(port_);
}

std::string AnsweringServer::lastTarget() const {
    std::lock_guard lock(mutex_);
    return lastTarget_;
}

}  // namespace bench
