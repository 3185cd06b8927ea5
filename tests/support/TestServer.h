#pragma once

#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A print server stand-in on 127.0.0.1 at a port of its own. Every GET, whatever its path, is
// recorded and answered by the handler the test chose last.
class TestServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    struct Received {
        std::string path;
        std::string target;
        httplib::Params params;
        httplib::Headers headers;
    };

    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // "127.0.0.1:<port>", as a user would type it.
    std::string address() const;
    void handle(Handler handler);
    // Answers every request with this status and JSON body.
    void reply(int status, std::string body);
    std::vector<Received> received() const;

    // For handlers that answer late: blocks until the server is being shut down.
    void waitForShutdown();

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable shutdown_;
    bool shuttingDown_ = false;
    Handler handler_;
    std::vector<Received> received_;
};

// A port on 127.0.0.1 that is bound but never listens, so a connection to it is refused. The port
// stays taken while the object lives.
class ClosedPort {
public:
    ClosedPort();
    ~ClosedPort();
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    std::string address() const;

private:
    int fd_ = -1;
    int port_ = 0;
};
