// The endpoint map file, read afresh for every request to find the request's URL path.
#include <cstdlib>

#include "FuzzSupport.h"
#include "common/Paths.h"
#include "printservice/HttpInterface.h"

namespace {
std::string mapPath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietProcess();
    mapPath = fuzzsupport::scratchFile("VirtualConfig");
    paths::setEndpointMapFile(mapPath);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::writeScratch(mapPath, data, size);
    for (const char* name : {"authbyuserpwd", "authByDomainUser", "authByMac", "authByIP"}) {
        // Whatever the map holds, a request always gets a path.
        if (!HttpInterface::GetUrlFromLocal(std::string(name))) {
            std::abort();
        }
    }
    return 0;
}
