// The HTTP transport module: libcurl and the libraries it brings are loaded with it, at the first
// request, instead of at the start of the program.
#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>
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
    const vantorix_transport_request* request = nullptr;
    size_t size = 0;
    // Why the write callback stopped the transfer; empty while it has not.
    std::string refused;
};

// Returning less than offered makes curl end the transfer with an error, so neither a reply of
// another status nor one beyond the size bound is ever read whole.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* reply = static_cast<Reply*>(user);
    long status = 0;
    curl_easy_getinfo(reply->handle, CURLINFO_RESPONSE_CODE, &status);
    const size_t length = size * count;
    if (status != kHttpOk) {
        reply->refused = "the server answered with status " + std::to_string(status);
        return 0;
    }
    if (length > printservice::kMaxReplyBytes - reply->size) {
        reply->refused =
            "the reply is longer than " + std::to_string(printservice::kMaxReplyBytes) + " bytes";
        return 0;
    }
    reply->size += length;
    reply->request->take_body(reply->request->context, data, length);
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

// Runs the transfer to its end, or until the request is cancelled: between short waits on its
// socket it asks. (curl's progress callback is called only about once a second while a
// server stays silent, too seldom to cancel promptly.) The transfer's result;
// CURLE_ABORTED_BY_CALLBACK when it was cancelled.
CURLcode perform(CURL* handle, const vantorix_transport_request& request) {
    const auto cancelled = [&request] {
        return request.is_cancelled != nullptr && request.is_cancelled(request.context) != 0;
    };
    const Multi multi(curl_multi_init());
    if (!multi || curl_multi_add_handle(multi.get(), handle) != CURLM_OK) {
        return CURLE_OUT_OF_MEMORY;
    }
    int running = 1;
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    while (running > 0 && !cancelled()) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK ||
            (running > 0 &&
             curl_multi_poll(multi.get(), nullptr, 0, kCancelCheckMs, nullptr) != CURLM_OK)) {
            result = CURLE_RECV_ERROR;
            break;
        }
    }
    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == handle) {
            result = message->data.result;
        }
    }
    curl_multi_remove_handle(multi.get(), handle);
    return result;
}

}  // namespace

extern "C" [[gnu::visibility("default")]] int vantorix_transport_get(
    const vantorix_transport_request* request) {
    const auto fail = [request](const std::string& reason) {
        request->take_failure(request->context, reason.c_str());
        return 0;
    };
    if (!curlReady()) {
        return fail("libcurl cannot be initialised");
    }
    const Easy easy(curl_easy_init());
    if (!easy) {
        return fail("libcurl cannot make a transfer");
    }
    Reply reply{easy.get(), request, 0, {}};
    char error[CURL_ERROR_SIZE] = "";
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(handle, CURLOPT_URL, request->url);
    // Only the scheme the address names: an https request never goes out as plain HTTP.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, request->scheme);
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // The system's trust store (libcurl's default bundle and folder) decides; nothing turns
    // verification off.
    curl_easy_setopt(handle, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // Requests run on worker threads; curl must not use signals for its time-outs there.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, request->timeout_ms);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply);
    const CURLcode result = perform(handle, *request);
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (result == CURLE_OK && status == kHttpOk) {
        return 1;
    }
    if (!reply.refused.empty()) {
        return fail(reply.refused);
    }
    if (result == CURLE_OK) {
        return fail("the server answered with status " + std::to_string(status));
    }
    if (result != CURLE_ABORTED_BY_CALLBACK) {
        return fail(error[0] != '\0' ? error : curl_easy_strerror(result));
    }
    return 0;
}
