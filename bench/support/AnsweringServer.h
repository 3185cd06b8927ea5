#pragma once

#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>

namespace bench {

// A print server on 127.0.0.1 at a port of its own that accepts every authentication at once: each
// GET, whatever its path, gets status 200 and the given JSON body.
class AnsweringServer {
public:
    explicit AnsweringServer(std::string body);
    ~AnsweringServer();
    AnsweringServer(const AnsweringServer&) = delete;
    AnsweringServer& operator=(const AnsweringServer&) = delete;

    std::string address() const;
    // The path and query of the last request, as the client sent them.
    std::string lastTarget() const;

private:
    httplib::Server server_;
    std::string body_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::string lastTarget_;
};

}  // namespace bench
