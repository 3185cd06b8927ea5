/*
 * Runs a one-shot scripted server on a background thread. The constructor opens a listening
 * loopback socket and starts serve, which accepts one client, drains its request head and hands a
 * Connection to the script. Each wait is bounded by a deadline kConnectionLimit after it begins,
 * and the bytes sent reach waitUntilDone through an atomic.
 */
#include "support/RawServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "support/LoopbackSocket.h"

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped at 0 so that a passed deadline makes poll return at once; a negative timeout would
    // make it wait without end.
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for the socket to become readable; false at the deadline.
bool readable(int fd, Clock::time_point deadline) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, millisecondsUntil(deadline)) > 0;
}

// Reads the request up to the blank line after its head, or as far as the client sends.
void readRequestHead(int fd, Clock::time_point deadline) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 &&
           readable(fd, deadline)) {
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            return;
        }
        // The head is only drained, never parsed; reading stops at the blank line, at 64 KiB, at
        // the deadline or when the client closes.
        head.append(buffer, static_cast<size_t>(got));
    }
}

}  // namespace

RawServer::Connection::Connection(int fd) : fd_(fd), deadline_(Clock::now() + kConnectionLimit) {
    // A client that stops reading must not hold the script in a blocked send.
    const timeval timeout{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

bool RawServer::Connection::send(std::string_view data) {
    while (!data.empty()) {
        // The cap is checked before each send, so the total can pass kSendCap by at most one
        // send's worth.
        if (Clock::now() >= deadline_ || sent_ >= kSendCap) {
            return false;
        }
        // MSG_NOSIGNAL turns a write to a client that has gone into an error return instead of a
        // SIGPIPE that would kill the test.
        const ssize_t written = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
        if (written <= 0) {
            return false;
        }
        sent_ += static_cast<size_t>(written);
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool RawServer::Connection::waitForClose() {
    char buffer[4096];
    while (readable(fd_, deadline_)) {
        if (::recv(fd_, buffer, sizeof buffer, 0) <= 0) {
            return true;
        }
    }
    return false;
}

void RawServer::Connection::reset() {
    const linger abortive{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    ::close(fd_);
    // Marking the descriptor gone keeps serve from closing it a second time.
    fd_ = -1;
}

RawServer::RawServer(Script script) {
    const LoopbackSocket listening = openLoopbackSocket(4);
    listener_ = listening.fd;
    port_ = listening.port;
    thread_ = std::thread([this, script = std::move(script)] { serve(script); });
}

RawServer::~RawServer() {
    // Wakes a thread still waiting for a client that never came.
    ::shutdown(listener_, SHUT_RDWR);
    waitUntilDone();
    ::close(listener_);
}

std::string RawServer::address() const {
    return "127.0.0.1:" + std::to_string(port_);
}

size_t RawServer::waitUntilDone() {
    if (thread_.joinable()) {
        // The joinable check lets a test call this and the destructor call it again; a later call
        // just returns the stored count, which is 0 if no client came.
        thread_.join();
    }
    return sent_.load();
}

void RawServer::serve(const Script& script) {
    if (!readable(listener_, Clock::now() + kConnectionLimit)) {
        return;
    }
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
        return;
    }
    connected_.store(true);
    Connection connection(fd);
    readRequestHead(fd, Clock::now() + kConnectionLimit);
    script(connection);
    sent_.store(connection.sent());
    if (connection.fd() >= 0) {
        ::close(connection.fd());
    }
}
