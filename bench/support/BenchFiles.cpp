/*
 * Finds the running program's folder through /proc/self/exe and makes a uniquely named temporary
 * folder, which is deleted with its contents on destruction or on remove.
 */
#include "support/BenchFiles.h"

#include <filesystem>
#include <stdexcept>

namespace bench {

std::string programFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

ScratchFolder::ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vantorix-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a scratch folder");
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    remove();
}

void ScratchFolder::remove() {
    std::error_code ignored;
    // Errors are ignored, so removing twice, by remove and then the destructor, does not throw.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace bench
