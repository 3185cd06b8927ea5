#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Property lists laid out by hand, for the limits of the parser: nesting it cannot free or write
// out, and binary layouts no writer makes.

// A four-byte big-endian object reference.
std::string plistReference(std::uint64_t index);

// A binary property list of encoded objects, object 0 the root, offsets and references four bytes
// wide.
std::string binaryPlist(const std::vector<std::string>& objects);

// {key: [[...[]...]]}: `levels` arrays nested under the root dictionary's one key (ASCII, shorter
// than 15 characters), in the binary and in the XML form.
std::string nestedBinaryArrays(std::uint64_t levels, const std::string& key = "k");
std::string nestedXmlArrays(std::uint64_t levels, const std::string& key = "k");
