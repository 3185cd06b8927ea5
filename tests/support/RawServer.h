#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

// A misbehaving print server on 127.0.0.1, written on plain sockets: it takes one connection, reads
// the request head and then plays its script on the socket, byte by byte if it likes. Everything it
// does is bounded: a connection lasts at most kConnectionLimit and sends at most kSendCap bytes, so
// its thread always ends by itself.
class RawServer {
public:
    static constexpr std::chrono::seconds kConnectionLimit{10};
    static constexpr size_t kSendCap = size_t{1} << 30;

    // The accepted connection, as a script sees it.
    class Connection {
    public:
        explicit Connection(int fd);

        // Sends all of data; false once the client has gone or a limit is reached.
        bool send(std::string_view data);
        // Returns when the client closes its end (true), or at the connection's limit (false).
        bool waitForClose();
        // Ends the connection with a reset instead of an orderly close.
        void reset();

        int fd() const { return fd_; }
        size_t sent() const { return sent_; }

    private:
        int fd_;
        size_t sent_ = 0;
        std::chrono::steady_clock::time_point deadline_;
    };
    using Script = std::function<void(Connection&)>;

    explicit RawServer(Script script);
    ~RawServer();
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    // "127.0.0.1:<port>", as a user would type it.
    std::string address() const;
    // Whether a client has connected.
    bool connected() const { return connected_.load(); }
    // Waits for the script to end and returns how many bytes it got into the socket.
    size_t waitUntilDone();

private:
    void serve(const Script& script);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> connected_{false};
    std::atomic<size_t> sent_{0};
    std::thread thread_;
};
