#include "common/Paths.h"

#include <mutex>

namespace paths {
namespace {

std::mutex mutex;
std::string settings = kSettingsFile;
std::string endpointMap = kEndpointMapFile;

}  // namespace

std::string settingsFile() {
    std::lock_guard lock(mutex);
    return settings;
}

std::string endpointMapFile() {
    std::lock_guard lock(mutex);
    return endpointMap;
}

void setSettingsFile(std::string path) {
    std::lock_guard lock(mutex);
    settings = std::move(path);
}

void setEndpointMapFile(std::string path) {
    std::lock_guard lock(mutex);
    endpointMap = std::move(path);
}

}  // namespace paths
