#pragma once

#include <atomic>
#include <string>

// The contract between the request layer and the HTTP transport module (libvantorix-http.so),
// which HttpTransport.cpp loads at the first request. Both sides are built from this one header.
namespace printservice {

// The module's one entry, looked up by this name: a GET of url whose reply has status 200 and is
// read whole within timeoutMs and kMaxReplyBytes goes into body and gives true; anything else gives
// false. Once *cancelled (when given) turns true, the transfer stops within milliseconds and gives
// false.
inline constexpr const char* kTransportEntry = "vantorix_transport_get";
using TransportGet = bool (*)(const char* url, long timeoutMs, const std::atomic<bool>* cancelled,
                              std::string* body);

}  // namespace printservice

extern "C" bool vantorix_transport_get(const char* url, long timeoutMs,
                                       const std::atomic<bool>* cancelled, std::string* body);
