#pragma once

// The two files the client reads and writes.
namespace paths {

inline constexpr const char* kSettingsFile = "/private/var/spool/VirtualFile";
inline constexpr const char* kEndpointMapFile = "/var/spool/VirtualConfig";

}  // namespace paths
