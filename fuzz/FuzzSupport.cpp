/*
 * Keeps one lazily made temporary folder per process for the fuzz targets' input files and aborts
 * on any file error, so a setup failure stops the run.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "common/Log.h"

namespace fuzzsupport {
namespace {

std::filesystem::path scratchFolder;

void removeScratchFolder() {
    std::error_code ignored;
    // The error_code overload is used, so a folder that is already gone at exit does not throw.
    std::filesystem::remove_all(scratchFolder, ignored);
}

}  // namespace

void quietProcess() {
    setLogSink([](const std::string&) {});
}

std::string scratchFile(const char* name) {
    if (scratchFolder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so pattern becomes the new folder's path.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        scratchFolder = pattern;
        // Registered once, together with the folder's creation.
        std::atexit(removeScratchFolder);
    }
    return (scratchFolder / name).string();
}

void writeScratch(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // An empty input skips fwrite, but the "wb" open still truncates the file.
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) ||
        std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::abort();
    }
}

}  // namespace fuzzsupport
