/*
 * Builds property lists by hand, byte by byte. binaryPlist lays out the header, the objects, a
 * table of their offsets and the trailer. nestedBinaryArrays encodes its objects with
 * plistReference and hands them to binaryPlist, while nestedXmlArrays writes its text directly.
 */
#include "support/HostilePropertyLists.h"

namespace {

std::string bigEndian(std::uint64_t value, int width) {
    std::string bytes;
    // Most significant byte first: value 0x0102 at width 4 gives the shifts 24, 16, 8 and 0, and
    // so the bytes 00 00 01 02.
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) {
        bytes += static_cast<char>((value >> shift) & 0xFF);
    }
    return bytes;
}

}  // namespace

std::string plistReference(std::uint64_t index) {
    return bigEndian(index, 4);
}

std::string binaryPlist(const std::vector<std::string>& objects) {
    std::string body = "bplist00";
    std::string table;
    for (const auto& object : objects) {
        // Offsets count from the start of the file, so the first object sits at 8, just past the
        // header; objects of 3 and 2 bytes give offsets 8 and 11 and a table at 13.
        table += bigEndian(body.size(), 4);
        body += object;
    }
    const size_t tableOffset = body.size();
    return body + table + std::string(6, '\0') + "\x04\x04" + bigEndian(objects.size(), 8) +
           bigEndian(0, 8) + bigEndian(tableOffset, 8);
}

std::string nestedBinaryArrays(std::uint64_t levels, const std::string& key) {
    // Object 0 the root, 1 the key, 2 to levels + 1 the arrays, each holding the next.
    std::vector<std::string> objects = {"\xD1" + plistReference(1) + plistReference(2),
                                        static_cast<char>(0x50 | key.size()) + key};
    // With levels 3 the arrays are objects 2, 3 and 4: 2 refers to 3, 3 refers to 4, and 4 is the
    // empty array pushed after the loop.
    for (std::uint64_t i = 1; i < levels; ++i) {
        objects.push_back("\xA1" + plistReference(i + 2));
    }
    objects.push_back("\xA0");
    return binaryPlist(objects);
}

std::string nestedXmlArrays(std::uint64_t levels, const std::string& key) {
    std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>)" +
                      key + "</key>";
    for (std::uint64_t i = 0; i < levels; ++i) {
        xml += "<array>";
    }
    for (std::uint64_t i = 0; i < levels; ++i) {
        xml += "</array>";
    }
    return xml + "</dict></plist>";
}
