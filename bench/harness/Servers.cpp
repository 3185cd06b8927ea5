/*
 * Two local print servers for the benchmarks. One accepts connections and counts request heads
 * without ever answering. The other runs the build's demo server as a child process and learns its
 * address from that child's first line of output. Both ask for port 0, a free one.
 */
#include "harness/Servers.h"

#include <signal.h>
#include <sys/prctl.h>

#include <QTcpSocket>

#include "harness/Child.h"

namespace bench {

SilentServer::SilentServer() {
    if (!server_.listen(QHostAddress::LocalHost, 0)) {
        fail("the silent server cannot listen: " + server_.errorString());
    }
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* connection = server_.nextPendingConnection()) {
            // The head is left unread, only looked at until it is complete.
            QObject::connect(connection, &QTcpSocket::readyRead, [this, connection] {
                // A head counts once, when the bytes peeked so far contain the blank line that
                // ends it; the property keeps later readyRead signals on the same connection from
                // counting it again.
                if (!connection->property("counted").toBool() &&
                    connection->peek(connection->bytesAvailable()).contains("\r\n\r\n")) {
                    connection->setProperty("counted", true);
                    ++requests_;
                }
            });
        }
    });
}

QString SilentServer::address() const {
    return "127.0.0.1:" + QString::number(server_.serverPort());
}

DemoServer::DemoServer(const QString& dataFile) {
    QStringList arguments{"--port", "0"};
    if (!dataFile.isEmpty()) {
        arguments << "--data" << dataFile;
    }
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child gets SIGKILL when its parent ends, so no demo server outlives a crashed benchmark.
    process_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process_.start(BENCH_DEMO_SERVER, arguments);
    // It names its address on its first line; its log of each request follows, read and dropped.
    const QByteArray prefix = "listening on http://";
    QByteArray first;
    if (!until([&] { return (first += process_.readLine()).endsWith('\n'); }, 10s) ||
        !first.startsWith(prefix)) {
        fail("the demo server did not start: " + QString::fromUtf8(first));
    }
    address_ = QString::fromUtf8(first.mid(prefix.size()).trimmed());
    // Draining the output keeps the pipe from filling and blocking the child.
    QObject::connect(&process_, &QProcess::readyReadStandardOutput,
                     [this] { process_.readAllStandardOutput(); });
}

DemoServer::~DemoServer() {
    process_.terminate();
    process_.waitForFinished();
}

}  // namespace bench
