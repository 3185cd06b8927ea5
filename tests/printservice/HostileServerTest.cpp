// Print servers that are broken or hostile: every one of them must end as "no reply" within the
// request bound, without the client reading more than its size bound or following the server
// elsewhere.
#include <chrono>
#include <fstream>
#include <future>
#include <thread>

#include "PrintServiceTest.h"
#include "printservice/HttpTransport.h"
#include "support/RawServer.h"

namespace {

using namespace std::chrono_literals;
using Connection = RawServer::Connection;

constexpr size_t kBound = printservice::kMaxReplyBytes;
// A reply the client would accept if it took it as sent.
constexpr std::string_view kAcceptance = R"({"code":"01","directDeviceList":[]})";
constexpr size_t kBlock = 64 * 1024;

std::string head(const std::string& statusLine, const std::string& fields) {
    return "HTTP/1.1 " + statusLine + "\r\n" + fields + "\r\n";
}

std::string lengthHead(size_t length) {
    return head("200 OK", "Content-Type: application/json\r\nContent-Length: " +
                              std::to_string(length) + "\r\n");
}

const std::string kChunkedHead =
    head("200 OK", "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n");

std::string chunk(std::string_view data) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", data.size());
    return size + std::string(data) + "\r\n";
}

// Sends the pieces in order; false at the first the client does not take.
bool sendAll(Connection& connection, std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) {
        if (!connection.send(piece)) {
            return false;
        }
    }
    return true;
}

// The acceptance followed by blanks: valid JSON of any size from its length up.
void sendPaddedAcceptance(Connection& connection, size_t total) {
    const std::string blanks(kBlock, ' ');
    bool open = connection.send(kAcceptance);
    for (size_t left = total - kAcceptance.size(); open && left > 0;) {
        const size_t length = std::min(left, blanks.size());
        open = connection.send(std::string_view(blanks).substr(0, length));
        left -= length;
    }
}

// Sends the same piece until the client goes away, pausing between pieces.
void sendForever(Connection& connection, std::string_view piece,
                 std::chrono::milliseconds pause = 0ms) {
    while (connection.send(piece)) {
        std::this_thread::sleep_for(pause);
    }
}

// How much the kernel may hold on the client's side of a loopback connection beyond what the client
// has read.
size_t receiveBufferLimit() {
    std::ifstream limits("/proc/sys/net/ipv4/tcp_rmem");
    size_t low = 0, initial = 0, max = 0;
    return limits >> low >> initial >> max ? max : size_t{32} << 20;
}

using HostileServerTest = PrintServiceTest;

TEST_F(HostileServerTest, EveryBrokenOrHostileReplyIsNoReplyWithinTheBounds) {
    const std::string deep =
        R"({"code":"01","x":)" + std::string(kBound / 8, '[') + std::string(kBound / 8, ']') + "}";
    const struct {
        const char* what;
        RawServer::Script script;
    } cases[] = {
        {"a fixed-length body just beyond the size bound",
         [](Connection& c) {
             if (c.send(lengthHead(kBound + 1))) {
                 sendPaddedAcceptance(c, kBound + 1);
             }
             c.waitForClose();
         }},
        {"a fixed-length body of a gigabyte",
         [](Connection& c) {
             if (c.send(lengthHead(RawServer::kSendCap))) {
                 sendPaddedAcceptance(c, RawServer::kSendCap);
             }
         }},
        {"a chunked body just beyond the size bound",
         [](Connection& c) {
             const std::string blanks(kBlock, ' ');
             bool open = sendAll(c, {kChunkedHead, chunk(kAcceptance)});
             for (size_t sent = kAcceptance.size(); open && sent <= kBound; sent += kBlock) {
                 open = c.send(chunk(blanks));
             }
             if (open) {
                 c.send(chunk(""));
             }
             c.waitForClose();
         }},
        {"a chunked body that never ends",
         [](Connection& c) {
             if (sendAll(c, {kChunkedHead, chunk(kAcceptance)})) {
                 sendForever(c, chunk(std::string(kBlock, ' ')));
             }
         }},
        {"a chunked body that trickles on past the time bound",
         [](Connection& c) {
             if (sendAll(c, {kChunkedHead, chunk(kAcceptance)})) {
                 sendForever(c, chunk(" "), 10ms);
             }
         }},
        {"headers sent a byte at a time past the time bound",
         [](Connection& c) {
             if (c.send("HTTP/1.1 200 OK\r\nX-Slow: ")) {
                 sendForever(c, "a", 5ms);
             }
         }},
        {"header lines without end",
         [](Connection& c) {
             if (c.send("HTTP/1.1 200 OK\r\n")) {
                 sendForever(c, "X-Filler: " + std::string(1000, 'a') + "\r\n");
             }
         }},
        {"interim replies without end",
         [](Connection& c) { sendForever(c, "HTTP/1.1 100 Continue\r\n\r\n"); }},
        {"the connection reset in the middle of the body",
         [](Connection& c) {
             sendAll(c, {lengthHead(2 * kAcceptance.size()), kAcceptance});
             std::this_thread::sleep_for(50ms);
             c.reset();
         }},
        {"a Content-Length longer than the body, then a close",
         [](Connection& c) {
             sendAll(c, {lengthHead(kAcceptance.size() + 10), kAcceptance});
         }},
        {"a Content-Length shorter than the body",
         [](Connection& c) {
             sendAll(c, {lengthHead(kAcceptance.size() - 2), kAcceptance});
             c.waitForClose();
         }},
        {"a body without a status line", [](Connection& c) { c.send(kAcceptance); }},
        {"1 MiB of opening brackets",
         [](Connection& c) {
             const std::string brackets(size_t{1} << 20, '[');
             sendAll(c, {lengthHead(brackets.size()), brackets});
             c.waitForClose();
         }},
        {"an acceptance nested deeper than the parser should go",
         [&deep](Connection& c) {
             sendAll(c, {lengthHead(deep.size()), deep});
             c.waitForClose();
         }},
    };
    const auto bounded = clientWith(500ms);
    // The client stops reading at the size bound; the kernel may have taken in a little more.
    const size_t readLimit = kBound + receiveBufferLimit() + (size_t{16} << 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RawServer server(c.script);
        // Requests run on task threads, whose stack a deep reply must not exhaust either.
        auto request = std::async(std::launch::async, [&bounded, &server] {
            return bounded.ClientAuthenticationToServerByIP({server.address()});
        });
        // Generous, only to tell a bounded wait from a hang.
        ASSERT_EQ(request.wait_for(20s), std::future_status::ready);
        EXPECT_EQ(request.get().result, -1);
        EXPECT_TRUE(server.connected());
        EXPECT_LT(server.waitUntilDone(), readLimit);
    }
}

TEST_F(HostileServerTest, ARedirectIsNotFollowed) {
    RawServer elsewhere([](Connection& c) {
        sendAll(c, {lengthHead(kAcceptance.size()), kAcceptance});
        c.waitForClose();
    });
    RawServer server([&elsewhere](Connection& c) {
        const std::string fields = "Location: http://" + elsewhere.address() +
                                   "/\r\nContent-Type: application/json\r\nContent-Length: " +
                                   std::to_string(kAcceptance.size()) + "\r\n";
        sendAll(c, {head("302 Found", fields), kAcceptance});
        c.waitForClose();
    });
    EXPECT_EQ(clientWith(500ms).ClientAuthenticationToServerByIP({server.address()}).result, -1);
    EXPECT_TRUE(server.connected());
    EXPECT_FALSE(elsewhere.connected());
}

}  // namespace
