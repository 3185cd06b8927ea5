// The endpoint map file, read afresh for every request to find the request's URL path.
#include <cstdlib>
#include <memory>
#include <optional>

#include "FuzzSupport.h"
#include "host/SystemHostIdentity.h"
#include "printservice/PrintServerClient.h"

namespace {
std::string mapPath;
// Finding a path asks nothing of the workstation.
std::optional<printservice::PrintServerClient> client;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietProcess();
    mapPath = fuzzsupport::scratchFile("VirtualConfig");
    client.emplace(std::make_shared<host::SystemHostIdentity>(), mapPath);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::writeScratch(mapPath, data, size);
    for (const char* name : {"authbyuserpwd", "authByDomainUser", "authByMac", "authByIP"}) {
        // Whatever the map holds, a request always gets a path.
        if (!client->GetUrlFromLocal(std::string(name))) {
            std::abort();
        }
    }
    return 0;
}
