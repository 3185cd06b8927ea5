#include "host/HostIdentity.h"

#include "common/SharedValue.h"
#include "host/SystemHostIdentity.h"

namespace host {

namespace {

// The identity in use, replaced whole; callers keep their own reference while they use it.
SharedValue<std::shared_ptr<HostIdentity>>& installed() {
    static SharedValue<std::shared_ptr<HostIdentity>> identity{
        std::make_shared<SystemHostIdentity>()};
    return identity;
}

}  // namespace

std::shared_ptr<HostIdentity> hostIdentity() {
    return installed().get();
}

void setHostIdentity(std::shared_ptr<HostIdentity> identity) {
    installed().set(identity ? std::move(identity) : std::make_shared<SystemHostIdentity>());
}

}  // namespace host
