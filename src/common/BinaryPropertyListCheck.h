#pragma once

#include <cstdint>
#include <string_view>

// A look at a binary property list before the parser gets it. The parser has three ways to fail
// on a damaged or hostile file that it does not report as errors: it recurses once per nesting
// level and runs out of stack; it copies a shared value at every reference to it, so a few hundred
// bytes of references to references build an exponential number of values, and a long text
// referred to from every entry of an array is copied as often; and it aborts the process when
// asked for a key whose text holds the character U+0000.
namespace plistfile {

// Deeper nesting is not in a file this client reads; the bound keeps every walk of the values
// shallow.
inline constexpr int kMaxDepth = 64;

// Texts and data of a file, each counted at every place it is used, are not larger than the
// largest file read (PropertyList's size bound).
inline constexpr std::uint64_t kMaxExpandedBytes = 1 << 20;

// False for a binary property list that nests deeper than kMaxDepth below its root, whose shared
// references would make more values than the file has bytes or more than kMaxExpandedBytes of
// texts and data, that holds a reference cycle or a UTF-16 text with the character U+0000, or
// whose layout cannot be read exactly as the parser reads it (an offset, reference or count width
// other than 1, 2, 4 or 8 bytes, a reference beyond its table, a text or data running past the
// objects). True for anything else, including bytes that are not a binary property list.
bool binaryListIsSafe(std::string_view bytes);

}  // namespace plistfile
