#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Shared set-up of the fuzz targets.
namespace fuzzsupport {

// Log lines are still formatted but go nowhere.
void quietProcess();

// A file in a private temporary folder, removed at exit; for the targets whose input is a file.
std::string scratchFile(const char* name);
// Replaces the file's content with the bytes.
void writeScratch(const std::string& path, const std::uint8_t* data, std::size_t size);

}  // namespace fuzzsupport
