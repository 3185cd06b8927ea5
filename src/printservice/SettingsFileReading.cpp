// HttpInterface's read of the login settings file.
#include "common/Paths.h"
#include "common/PropertyList.h"
#include "printservice/HttpInterface.h"

std::optional<nlohmann::json> HttpInterface::GetUserNameAndPasswdFromFile() {
    return plistfile::readDictionary(paths::settingsFile());
}
