#include "common/XmlPropertyListCheck.h"

#include "common/BinaryPropertyListCheck.h"

namespace plistfile {
namespace {

// The position just after `end` at or after `from`, or the end of the bytes.
std::size_t after(std::string_view bytes, std::size_t from, std::string_view end) {
    const std::size_t found = bytes.find(end, from);
    return found == std::string_view::npos ? bytes.size() : found + end.size();
}

}  // namespace

bool xmlListIsShallow(std::string_view bytes) {
    // "plist", the root, and kMaxDepth levels below the root.
    constexpr int kMaxElements = kMaxDepth + 2;
    int depth = 0;
    std::size_t pos = 0;
    while ((pos = bytes.find('<', pos)) != std::string_view::npos) {
        const std::string_view tag = bytes.substr(pos);
        if (tag.starts_with("<?")) {
            pos = after(bytes, pos + 2, "?>");
        } else if (tag.starts_with("<!--")) {
            pos = after(bytes, pos + 4, "-->");
        } else if (tag.starts_with("<![CDATA[")) {
            pos = after(bytes, pos + 9, "]]>");
        } else if (tag.starts_with("<!")) {
            // The document type; an internal subset, which ends at "]>", is scanned like the rest.
            pos = after(bytes, pos + 2, ">");
        } else if (tag.starts_with("</")) {
            depth = depth > 0 ? depth - 1 : 0;
            pos = after(bytes, pos + 2, ">");
        } else {
            // The parser ends a tag at the first '>'; one that ends in "/>" holds nothing.
            const std::size_t close = bytes.find('>', pos + 1);
            if (close == std::string_view::npos) {
                break;
            }
            if (bytes[close - 1] != '/' && ++depth > kMaxElements) {
                return false;
            }
            pos = close + 1;
        }
    }
    return true;
}

}  // namespace plistfile
