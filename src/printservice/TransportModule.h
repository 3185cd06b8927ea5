#pragma once

#include <stddef.h>

// The contract between the request layer and the HTTP transport module (libvantorix-http.so),
// which HttpTransport.cpp loads at the first request. Both sides are built from this one header.
// Only C types cross it: neither side depends on how the other's C++ library lays out its objects.
extern "C" {

// One GET. The URL's scheme is the only protocol the transfer may use ("http" or "https"); https
// goes over TLS 1.2 or later with the server's certificate and name verified against the system's
// trust store. The module reports through the three functions, each given context.
struct vantorix_transport_request {
    const char* url;
    const char* scheme;
    long timeout_ms;
    void* context;
    // Asked between short waits of the transfer; once it gives nonzero, the transfer stops within
    // milliseconds. Null when nothing cancels it.
    int (*is_cancelled)(void* context);
    // Takes the next bytes of a reply with status 200.
    void (*take_body)(void* context, const char* bytes, size_t size);
    // Takes the reason of a failure (libcurl's error text, or what was wrong with the reply);
    // never called for a cancelled request.
    void (*take_failure)(void* context, const char* reason);
};

// The module's one entry: 1 when a reply with status 200, read whole within the time and
// printservice::kMaxReplyBytes, has gone to take_body; else 0.
int vantorix_transport_get(const struct vantorix_transport_request* request);
}

namespace printservice {

// The entry's name, looked up in the module, and its type.
inline constexpr const char* kTransportEntry = "vantorix_transport_get";
using TransportGet = int (*)(const vantorix_transport_request* request);

}  // namespace printservice
