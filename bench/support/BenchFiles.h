#pragma once

#include <string>

namespace bench {

// The folder of the running benchmark program, where its sibling programs are built.
std::string programFolder();

// A fresh folder under /tmp for one benchmark run, removed with everything in it when the object
// goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Removes the folder now, for a program that ends without running destructors.
    void remove();

private:
    std::string path_;
};

}  // namespace bench
