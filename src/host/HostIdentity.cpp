#include "host/HostIdentity.h"

#include <mutex>

#include "host/SystemHostIdentity.h"

namespace host {

namespace {

// The identity in use, replaced whole; callers keep their own reference while they use it.
struct Installed {
    std::mutex mutex;
    std::shared_ptr<HostIdentity> identity = std::make_shared<SystemHostIdentity>();
};

Installed& installed() {
    static Installed instance;
    return instance;
}

}  // namespace

std::shared_ptr<HostIdentity> hostIdentity() {
    Installed& state = installed();
    std::lock_guard lock(state.mutex);
    return state.identity;
}

void setHostIdentity(std::shared_ptr<HostIdentity> identity) {
    if (!identity) {
        identity = std::make_shared<SystemHostIdentity>();
    }
    Installed& state = installed();
    std::lock_guard lock(state.mutex);
    state.identity.swap(identity);
}

}  // namespace host
