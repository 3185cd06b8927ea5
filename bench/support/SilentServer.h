#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace bench {

// A print server that hangs: on 127.0.0.1 at a port of its own, it takes every connection and reads
// the request but never answers. Connections stay open while the object lives.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    // "127.0.0.1:<port>", as a user would type it.
    std::string address() const;
    // Blocks until count request heads have arrived in all, or the time is up; true if they have.
    bool waitForRequests(int count, std::chrono::milliseconds timeout);

private:
    void serve();

    int listener_ = -1;
    int stopPipe_[2] = {-1, -1};
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable arrived_;
    int requests_ = 0;
    std::thread thread_;
};

}  // namespace bench
