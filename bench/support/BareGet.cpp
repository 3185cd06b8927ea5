/*
 * Performs one bare libcurl GET, throws the body away, and returns libcurl's error text or an
 * empty string.
 */
#include "support/BareGet.h"

#include <curl/curl.h>

namespace bench {

namespace {

// Claiming every byte as handled keeps libcurl from aborting the transfer.
size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

}  // namespace

std::string getAndDiscard(const std::string& url) {
    CURL* handle = curl_easy_init();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, discard);
    const CURLcode result = curl_easy_perform(handle);
    curl_easy_cleanup(handle);
    return result == CURLE_OK ? std::string() : curl_easy_strerror(result);
}

}  // namespace bench
