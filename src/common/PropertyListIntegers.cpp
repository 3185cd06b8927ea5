#include "common/PropertyListIntegers.h"

#include <limits>
#include <string>

namespace plistfile {
namespace {

constexpr std::uint64_t kLargestSigned = std::numeric_limits<std::int64_t>::max();

}  // namespace

nlohmann::json integerValue(plist_t node) {
    std::uint64_t bits = 0;
    plist_get_uint_val(node, &bits);
    if (bits <= kLargestSigned) {
        return nlohmann::json(static_cast<std::int64_t>(bits));
    }
    // Nodes compare their width mark along with the value: a node equal to a signed one of the
    // same bits holds a negative number.
    plist_t asSigned = plist_new_uint(bits);
    const bool isSigned = plist_compare_node_value(node, asSigned) != 0;
    plist_free(asSigned);
    if (isSigned) {
        return nlohmann::json(static_cast<std::int64_t>(bits));
    }
    return nlohmann::json(bits);
}

plist_t newInteger(std::int64_t value) {
    // A negative integer is stored as its 64-bit two's complement.
    return plist_new_uint(static_cast<std::uint64_t>(value));
}

plist_t newUnsignedInteger(std::uint64_t value) {
    if (value <= kLargestSigned) {
        return plist_new_uint(value);
    }
    // The parser is the one public way to a node with the unsigned mark.
    const std::string xml = "<plist><integer>" + std::to_string(value) + "</integer></plist>";
    plist_t node = nullptr;
    plist_from_xml(xml.c_str(), static_cast<std::uint32_t>(xml.size()), &node);
    return node;
}

}  // namespace plistfile
