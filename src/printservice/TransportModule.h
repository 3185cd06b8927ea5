#pragma once

#include <atomic>
#include <string>

// The contract between the request layer and the HTTP transport module (libvantorix-http.so),
// which HttpTransport.cpp loads at the first request. Both sides are built from this one header.
namespace printservice {

// One GET. The URL's scheme is the only protocol the transfer may use ("http" or "https"); https
// goes over TLS 1.2 or later with the server's certificate and name verified against the system's
// trust store.
struct TransportRequest {
    const char* url = nullptr;
    const char* scheme = nullptr;
    long timeoutMs = 0;
    // Once it turns true, the transfer stops within milliseconds; null when nothing cancels it.
    const std::atomic<bool>* cancelled = nullptr;
};

// The module's one entry, looked up by this name: a reply with status 200, read whole within the
// time and kMaxReplyBytes, goes into body and gives true. Anything else gives false, with the
// reason in failure (libcurl's error text, or what was wrong with the reply), which stays empty
// when the request was cancelled.
inline constexpr const char* kTransportEntry = "vantorix_transport_get";
using TransportGet = bool (*)(const TransportRequest& request, std::string* body,
                              std::string* failure);

}  // namespace printservice

extern "C" bool vantorix_transport_get(const printservice::TransportRequest& request,
                                       std::string* body, std::string* failure);
