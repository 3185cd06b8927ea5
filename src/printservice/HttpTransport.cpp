#include "printservice/HttpTransport.h"

#include <curl/curl.h>

#include <memory>

namespace printservice {
namespace {

constexpr long kHttpOk = 200;

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

struct Reply {
    CURL* handle = nullptr;
    std::string body;
};

// Returning less than offered makes curl end the transfer with an error, so neither a reply of
// another status nor one beyond the size bound is ever read whole.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* reply = static_cast<Reply*>(user);
    long status = 0;
    curl_easy_getinfo(reply->handle, CURLINFO_RESPONSE_CODE, &status);
    const size_t length = size * count;
    if (status != kHttpOk || length > kMaxReplyBytes - reply->body.size()) {
        return 0;
    }
    reply->body.append(data, length);
    return length;
}

}  // namespace

std::optional<std::string> getReplyBody(const std::string& url,
                                        std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
    if (left.count() <= 0) {
        return std::nullopt;
    }
    const Easy easy(curl_easy_init());
    if (!easy) {
        return std::nullopt;
    }
    Reply reply;
    reply.handle = easy.get();
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // Requests run on worker threads; curl must not use signals for its time-outs there.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply);
    if (curl_easy_perform(handle) != CURLE_OK) {
        return std::nullopt;
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (status != kHttpOk) {
        return std::nullopt;
    }
    return std::move(reply.body);
}

}  // namespace printservice
