// Requests to https addresses against the demo print server over TLS. Run by
// tests/support/with-test-ca.sh, which makes a throwaway CA (scripts/make-test-ca.sh) the only
// authority trusted in the test's own mount namespace and names its folder in VANTORIX_TEST_CERTS.
#include <httplib.h>
#include <openssl/ssl.h>

#include <cstdlib>
#include <sstream>
#include <thread>

#include "PrintServiceTest.h"
#include "demo-server/DemoServer.h"

namespace {

using printservice::kAccepted;
using printservice::kNoReply;

std::filesystem::path certificates() {
    const char* folder = std::getenv("VANTORIX_TEST_CERTS");
    return folder != nullptr ? folder : "";
}

DemoTls tlsOf(const std::string& name) {
    return {certificates() / (name + ".pem"), certificates() / (name + ".key")};
}

// The demo server on a free port of 127.0.0.1, over TLS with the given certificate or in plain
// HTTP; what it answered is in its log.
class RunningDemo {
public:
    explicit RunningDemo(const std::optional<DemoTls>& tls)
        : server_(defaultDemoAccounts(), {}, log_, tls) {
        if (!server_.usable()) {
            throw std::runtime_error("the demo server cannot use its certificate");
        }
        port_ = server_.bind("127.0.0.1", 0).value_or(0);
        runner_ = std::thread([this] { server_.run(); });
    }
    ~RunningDemo() { stopped(); }

    int port() const { return port_; }
    // Ends the server; what it answered, one line per request.
    std::string stopped() {
        server_.stop();
        if (runner_.joinable()) {
            runner_.join();
        }
        return log_.str();
    }

private:
    std::ostringstream log_;
    DemoServer server_;
    int port_ = 0;
    std::thread runner_;
};

class TlsTest : public PrintServiceTest {
protected:
    void SetUp() override {
        if (certificates().empty()) {
            GTEST_SKIP() << "run by tests/support/with-test-ca.sh";
        }
        PrintServiceTest::SetUp();
    }

    printservice::AuthReply logIn(const std::string& address) {
        return client.ClientAuthenticationToServerByUserNameAndPassWord("demo", "demo", {address});
    }

    // The log shows the cause of an https failure and never the password.
    void expectCauseLogged(const std::string& cause) {
        const auto lines = log.lines();
        const auto failed = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with("https request failed: ");
        });
        ASSERT_NE(failed, lines.end()) << ::testing::PrintToString(lines);
        EXPECT_NE(failed->find(cause), std::string::npos) << *failed;
        for (const auto& line : lines) {
            EXPECT_EQ(line.find("pwd=demo"), std::string::npos) << line;
        }
    }
};

TEST_F(TlsTest, ATrustedCertificateForTheAddressIsAccepted) {
    for (const char* host : {"https://127.0.0.1", "HTTPS://localhost"}) {
        SCOPED_TRACE(host);
        RunningDemo server(tlsOf("server"));
        const auto reply = logIn(host + (":" + std::to_string(server.port())));
        EXPECT_EQ(reply.result, kAccepted);
        ASSERT_TRUE(reply.printers);
        EXPECT_EQ(*reply.printers, defaultDemoAccounts().printers);
        EXPECT_NE(server.stopped().find("pwd=******"), std::string::npos);
    }
}

// Every way TLS can fail ends as no reply, with libcurl's reason in the log, and the server's
// handler never runs: nothing is sent again in plain HTTP.
TEST_F(TlsTest, ACertificateThatCannotBeVerifiedIsNoReply) {
    const struct {
        const char* certificate;
        const char* cause;
    } cases[] = {
        {"self-signed", "self-signed certificate"},
        {"wrong-name", "no alternative certificate subject name matches"},
        {"expired", "certificate has expired"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.certificate);
        log.clear();
        RunningDemo server(tlsOf(c.certificate));
        EXPECT_EQ(logIn("https://127.0.0.1:" + std::to_string(server.port())).result, kNoReply);
        EXPECT_EQ(server.stopped(), "");
        expectCauseLogged(c.cause);
    }
}

TEST_F(TlsTest, AWrongSchemeForThePortIsNoReply) {
    {
        SCOPED_TRACE("https typed to a plain HTTP port");
        RunningDemo plain(std::nullopt);
        EXPECT_EQ(logIn("https://127.0.0.1:" + std::to_string(plain.port())).result, kNoReply);
        EXPECT_EQ(plain.stopped(), "");
        expectCauseLogged("SSL");
    }
    {
        SCOPED_TRACE("http typed to a TLS port");
        log.clear();
        RunningDemo tls(tlsOf("server"));
        EXPECT_EQ(logIn("http://127.0.0.1:" + std::to_string(tls.port())).result, kNoReply);
        EXPECT_EQ(tls.stopped(), "");
        // A plain request keeps its quiet failure.
        for (const auto& line : log.lines()) {
            EXPECT_FALSE(line.starts_with("https request failed")) << line;
        }
    }
}

// A server that offers nothing newer than TLS 1.1 gets no request. The test's OpenSSL defaults
// (old-tls-allowed.cnf) would accept it: the transport's own setting refuses it.
TEST_F(TlsTest, AServerWithOnlyTls11IsNoReply) {
    const auto setUp = [](SSL_CTX& context) {
        const auto chain = certificates() / "server.pem";
        const auto key = certificates() / "server.key";
        SSL_CTX_set_security_level(&context, 0);
        return SSL_CTX_use_certificate_chain_file(&context, chain.c_str()) == 1 &&
               SSL_CTX_use_PrivateKey_file(&context, key.c_str(), SSL_FILETYPE_PEM) == 1 &&
               SSL_CTX_set_cipher_list(&context, "DEFAULT@SECLEVEL=0") == 1 &&
               SSL_CTX_set_min_proto_version(&context, TLS1_VERSION) == 1 &&
               SSL_CTX_set_max_proto_version(&context, TLS1_1_VERSION) == 1;
    };
    httplib::SSLServer server(setUp);
    ASSERT_TRUE(server.is_valid());
    bool handled = false;
    server.Get(".*", [&handled](const httplib::Request&, httplib::Response& response) {
        handled = true;
        response.set_content(R"({"code":"01"})", "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread runner([&server] { server.listen_after_bind(); });
    while (!server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto result = logIn("https://127.0.0.1:" + std::to_string(port)).result;
    server.stop();
    runner.join();
    EXPECT_EQ(result, kNoReply);
    EXPECT_FALSE(handled);
    expectCauseLogged("SSL");
}

}  // namespace
