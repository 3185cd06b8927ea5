/*
 * Runs a poll loop on its own thread that accepts loopback connections, buffers each connection's
 * bytes until the blank line that ends a request head, and counts complete heads under a mutex for
 * waitForRequests. The destructor wakes the loop through a pipe and joins the thread before
 * closing the listener and pipe, so neither is closed while the thread still polls it.
 */
#include "support/SilentServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <stdexcept>
#include <vector>

#include "support/LoopbackSocket.h"

namespace bench {
namespace {

constexpr const char* kHeadEnd = "\r\n\r\n";

}  // namespace

SilentServer::SilentServer() {
    const LoopbackSocket listening = openLoopbackSocket(64);
    listener_ = listening.fd;
    port_ = listening.port;
    if (::pipe2(stopPipe_, O_CLOEXEC) != 0) {
        throw std::runtime_error("silent server cannot make its stop pipe");
    }
    // The thread starts last, once the listener and pipe it polls exist.
    thread_ = std::thread([this] { serve(); });
}

SilentServer::~SilentServer() {
    const char stop = 's';
    // One byte is enough, since the loop stops on any event at the pipe's read end.
    [[maybe_unused]] const ssize_t written = ::write(stopPipe_[1], &stop, 1);
    thread_.join();
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
    ::close(listener_);
}

std::string SilentServer::address() const {
    return "127.0.0.1:" + std::to_string(port_);
}

bool SilentServer::waitForRequests(int count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return requests_ >= count; });
}

void SilentServer::serve() {
    // What each open connection has sent so far, until its request head is complete.
    std::map<int, std::string> heads;
    for (;;) {
        // The list is rebuilt every turn as connections come and go: index 0 is the stop pipe, 1
        // the listener, then one entry per open connection.
        std::vector<pollfd> watched{{stopPipe_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const auto& entry : heads) {
            watched.push_back({entry.first, POLLIN, 0});
        }
        // A failed poll, such as one interrupted by a signal, is simply retried.
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            continue;
        }
        if (watched[0].revents != 0) {
            break;
        }
        if (watched[1].revents & POLLIN) {
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) {
                // operator[] inserts an empty head, which puts the new connection into the next
                // turn's poll list.
                heads[connection];
            }
        }
        for (size_t i = 2; i < watched.size(); ++i) {
            if (watched[i].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = ::read(watched[i].fd, buffer, sizeof buffer);
            std::string& head = heads[watched[i].fd];
            if (got <= 0) {
                // The client gave up; a connection that said nothing further is simply closed.
                ::close(watched[i].fd);
                heads.erase(watched[i].fd);
                continue;
            }
            // Bytes after a complete head are read and dropped so the socket does not stay
            // readable, while the connection is kept open.
            if (head.find(kHeadEnd) != std::string::npos) {
                continue;  // counted already; whatever follows is of no interest
            }
            head.append(buffer, static_cast<size_t>(got));
            // The whole buffer is searched, so a terminator split across reads, such as "\r\n"
            // then "\r\n", still counts once.
            if (head.find(kHeadEnd) != std::string::npos) {
                std::lock_guard lock(mutex_);
                ++requests_;
                arrived_.notify_all();
            }
        }
    }
    // Connections still open at stop are closed here; the listener and pipe are left to the
    // destructor.
    for (const auto& entry : heads) {
        ::close(entry.first);
    }
}

}  // namespace bench
