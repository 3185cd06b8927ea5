// A print job's attribute text, split into key = value pairs.
#include <cstdlib>

#include "printservice/HttpInterface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto attributes =
        HttpInterface::AttributeDataParse(std::string(reinterpret_cast<const char*>(data), size));
    // The orientation is always there, whatever the text says.
    const auto orientation = attributes.find("com.apple.print.preset.Orientation..n.");
    if (orientation == attributes.end() || orientation->second.empty()) {
        std::abort();
    }
    return 0;
}
