#pragma once

// A TCP socket on 127.0.0.1 at a port of its own, for the print server stand-ins. With a backlog
// it listens; without, it only holds the port, so that a connection to it is refused. Throws when
// the socket cannot be had.
struct LoopbackSocket {
    int fd = -1;
    int port = 0;
};

LoopbackSocket openLoopbackSocket(int backlog);
