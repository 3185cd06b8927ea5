#pragma once

#include <QProcess>
#include <QString>
#include <QTcpServer>

namespace bench {

// A print server that hangs: on a free port of 127.0.0.1 it takes every connection and reads the
// request, but never answers. It serves while the event loop runs.
class SilentServer {
public:
    SilentServer();

    // "127.0.0.1:<port>", as a user would type it.
    QString address() const;
    // How many request heads have arrived so far.
    int requests() const { return requests_; }

private:
    QTcpServer server_;
    int requests_ = 0;
};

// The demo print server of the build on a free port of 127.0.0.1, with the accounts and printers
// of dataFile, or its default ones (user demo, password demo) when none is given.
class DemoServer {
public:
    explicit DemoServer(const QString& dataFile = {});
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    QString address() const { return address_; }

private:
    QProcess process_;
    QString address_;
};

}  // namespace bench
