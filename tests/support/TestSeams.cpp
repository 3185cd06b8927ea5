/*
 * Points the client's settings file, endpoint map, workstation identity and HttpInterface at test
 * values; the destructor puts them back in reverse order, restoring the program's own file paths
 * and no identity.
 */
#include "support/TestSeams.h"

#include "common/Paths.h"
#include "printservice/HttpInterface.h"

TestSeams::TestSeams(const TempDir& dir, std::shared_ptr<host::HostIdentity> identity) {
    paths::setSettingsFile(dir.file("VirtualFile").string());
    paths::setEndpointMapFile(dir.file("VirtualConfig").string());
    host::setHostIdentity(std::move(identity));
    HttpInterface::resetForTesting();
}

TestSeams::~TestSeams() {
    HttpInterface::resetForTesting();
    host::setHostIdentity(nullptr);
    paths::setEndpointMapFile(paths::kEndpointMapFile);
    paths::setSettingsFile(paths::kSettingsFile);
}
