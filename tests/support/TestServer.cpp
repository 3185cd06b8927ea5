/*
 * Wraps an httplib server on a thread of its own, and a bound socket that refuses connections. One
 * catch-all GET route records each request, then calls the current handler. The mutex guards the
 * records, the handler and the shutdown flag, which the destructor raises before stopping the
 * server.
 */
#include "support/TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "support/LoopbackSocket.h"

TestServer::TestServer() {
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Handler handler;
        {
            std::lock_guard lock(mutex_);
            received_.push_back({request.path, request.target, request.params, request.headers});
            // The handler is copied under the lock and called outside it, so one that blocks in
            // waitForShutdown does not keep handle, received or the destructor from taking the
            // mutex.
            handler = handler_;
        }
        if (handler) {
            handler(request, response);
        }
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) {
        throw std::runtime_error("test server cannot bind");
    }
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Stopping a server that has not started listening yet would leave its thread running.
    while (!server_.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TestServer::~TestServer() {
    {
        std::lock_guard lock(mutex_);
        shuttingDown_ = true;
    }
    // Handlers waiting in waitForShutdown are released before stop and join, so the server's
    // thread can finish.
    shutdown_.notify_all();
    server_.stop();
    thread_.join();
}

std::string TestServer::address() const {
    return "127.0.0.1:" + std::to_string(port_);
}

void TestServer::handle(Handler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void TestServer::reply(int status, std::string body) {
    handle([status, body = std::move(body)](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content(body, "application/json");
    });
}

std::vector<TestServer::Received> TestServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void TestServer::waitForShutdown() {
    std::unique_lock lock(mutex_);
    // The wait is at most 60 seconds, so a server that is never shut down cannot hold a handler
    // forever.
    shutdown_.wait_for(lock, std::chrono::seconds(60), [this] { return shuttingDown_; });
}

ClosedPort::ClosedPort() {
    const LoopbackSocket reserved = openLoopbackSocket(0);
    fd_ = reserved.fd;
    port_ = reserved.port;
}

ClosedPort::~ClosedPort() {
    ::close(fd_);
}

std::string ClosedPort::address() const {
    return "127.0.0.1:" + std::to_string(port_);
}
