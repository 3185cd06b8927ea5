/*
 * Holds the settings and endpoint map paths, each starting at its Paths.h constant, in a
 * SharedValue that every getter and setter goes through.
 */
#include "common/Paths.h"

#include "common/SharedValue.h"

namespace paths {
namespace {

SharedValue<std::string> settings{kSettingsFile};
SharedValue<std::string> endpointMap{kEndpointMapFile};

}  // namespace

std::string settingsFile() {
    return settings.get();
}

std::string endpointMapFile() {
    return endpointMap.get();
}

void setSettingsFile(std::string path) {
    settings.set(std::move(path));
}

void setEndpointMapFile(std::string path) {
    endpointMap.set(std::move(path));
}

}  // namespace paths
