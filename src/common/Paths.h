#pragma once

#include <string>

// The two files the client reads and writes. The program uses the fixed paths; tests point them at
// temporary files before anything reads them.
namespace paths {

inline constexpr const char* kSettingsFile = "/private/var/spool/VirtualFile";
inline constexpr const char* kEndpointMapFile = "/var/spool/VirtualConfig";

std::string settingsFile();
std::string endpointMapFile();
void setSettingsFile(std::string path);
void setEndpointMapFile(std::string path);

}  // namespace paths
