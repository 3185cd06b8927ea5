// The HTTP transport module: libcurl and the libraries it brings are loaded with it, at the first
// request, instead of at the start of the program.
#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <type_traits>

#include "printservice/HttpTransport.h"
#include "printservice/TransportModule.h"

static_assert(std::is_same_v<decltype(&vantorix_transport_get), printservice::TransportGet>);

namespace {

constexpr long kHttpOk = 200;
// How often a waiting transfer looks at its cancel flag.
constexpr int kCancelCheckMs = 5;

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using Multi = std::unique_ptr<CURLM, MultiDeleter>;

struct Reply {
    CURL* handle = nullptr;
    std::string* body = nullptr;
};

// Returning less than offered makes curl end the transfer with an error, so neither a reply of
// another status nor one beyond the size bound is ever read whole.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* reply = static_cast<Reply*>(user);
    long status = 0;
    curl_easy_getinfo(reply->handle, CURLINFO_RESPONSE_CODE, &status);
    const size_t length = size * count;
    if (status != kHttpOk || length > printservice::kMaxReplyBytes - reply->body->size()) {
        return 0;
    }
    reply->body->append(data, length);
    return length;
}

// Once per process, whichever task thread asks first: not every libcurl makes its global set-up
// safe to run concurrently. Never cleaned up; the process ends with the module loaded.
bool curlReady() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] { ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ready;
}

// Runs the transfer to its end, or until *cancelled turns true: between short waits on its socket
// it looks at the flag. (curl's progress callback is called only about once a second while a
// server stays silent, too seldom to cancel promptly.)
bool perform(CURL* handle, const std::atomic<bool>* cancelled) {
    const Multi multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), handle) != CURLM_OK) {
        return false;
    }
    int running = 1;
    while (running > 0 && !(cancelled != nullptr && cancelled->load())) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK ||
            (running > 0 &&
             curl_multi_poll(multi.get(), nullptr, 0, kCancelCheckMs, nullptr) != CURLM_OK)) {
            break;
        }
    }
    bool done = false;
    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == handle) {
            done = message->data.result == CURLE_OK;
        }
    }
    curl_multi_remove_handle(multi.get(), handle);
    return done;
}

}  // namespace

extern "C" [[gnu::visibility("default")]] bool vantorix_transport_get(
    const char* url, long timeoutMs, const std::atomic<bool>* cancelled, std::string* body) {
    if (!curlReady()) {
        return false;
    }
    const Easy easy(curl_easy_init());
    if (!easy) {
        return false;
    }
    body->clear();
    Reply reply{easy.get(), body};
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, url);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // Requests run on worker threads; curl must not use signals for its time-outs there.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply);
    if (!perform(handle, cancelled)) {
        return false;
    }
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return status == kHttpOk;
}
