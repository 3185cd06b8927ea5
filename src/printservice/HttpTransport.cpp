#include "printservice/HttpTransport.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "common/Log.h"
#include "printservice/TransportModule.h"

namespace printservice {
namespace {

std::mutex moduleMutex;
std::string modulePath;
TransportGet transportGet = nullptr;

// Where the program is installed (bin/ beside lib/vantorix-login/, under /usr or /usr/local) and
// where it is built (src/app beside src/lib/vantorix-login): the same path from the program's own
// folder, so no environment tells it where to look.
std::string besideProgram() {
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return (program.parent_path() / VANTORIX_TRANSPORT_FROM_PROGRAM).lexically_normal();
}

// The module is loaded by the first request and then kept: the window starts without the network
// stack, and what libcurl sets up stays valid until the process ends (which also keeps leak
// checkers able to read the module's symbols). A failed load is tried again at the next request.
TransportGet loadedTransport() {
    const std::lock_guard lock(moduleMutex);
    if (transportGet != nullptr) {
        return transportGet;
    }
    const std::string path = modulePath.empty() ? besideProgram() : modulePath;
    if (path.empty()) {
        Log("cannot load the HTTP transport: the program's own folder is unknown");
        return nullptr;
    }
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        Log("cannot load the HTTP transport: %@", {dlerror()});
        return nullptr;
    }
    transportGet = reinterpret_cast<TransportGet>(dlsym(module, kTransportEntry));
    if (transportGet == nullptr) {
        Log("cannot load the HTTP transport: %@", {dlerror()});
    }
    return transportGet;
}

}  // namespace

ReplyBody getReplyBody(const std::string& url, const char* scheme,
                       std::chrono::steady_clock::time_point deadline,
                       const std::atomic<bool>* cancelled) {
    using namespace std::chrono;
    const TransportGet get = loadedTransport();
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
    if (get == nullptr || left.count() <= 0) {
        return {};
    }
    struct Taken {
        const std::atomic<bool>* cancelled;
        std::string body;
        std::string failure;
    } taken{cancelled, {}, {}};
    const vantorix_transport_request request{
        url.c_str(),
        scheme,
        static_cast<long>(left.count()),
        &taken,
        [](void* context) {
            const auto* cancelledBy = static_cast<const Taken*>(context)->cancelled;
            return cancelledBy != nullptr && cancelledBy->load() ? 1 : 0;
        },
        [](void* context, const char* bytes, size_t size) {
            static_cast<Taken*>(context)->body.append(bytes, size);
        },
        [](void* context, const char* reason) { static_cast<Taken*>(context)->failure = reason; }};
    if (get(&request) == 0) {
        return {std::nullopt, std::move(taken.failure)};
    }
    return {std::move(taken.body), {}};
}

void setTransportModuleForTesting(std::string path) {
    const std::lock_guard lock(moduleMutex);
    modulePath = std::move(path);
    transportGet = nullptr;
}

}  // namespace printservice
