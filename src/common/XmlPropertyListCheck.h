#pragma once

#include <string_view>

// A look at an XML property list before the parser gets it. The parser builds any nesting without
// recursing, but freeing the values and writing them out recurse once per level: tens of thousands
// of levels in a file well under the size bound run out of stack.
namespace plistfile {

// False when elements nest deeper than a property list with kMaxDepth levels below its root
// (counting the "plist" element, the root and a value at the deepest level). Comments, processing
// instructions and the document type are skipped as the parser skips them; anything else that
// opens an element counts, so the bound errs on the side of refusing. True for anything else,
// including bytes that are not XML.
bool xmlListIsShallow(std::string_view bytes);

}  // namespace plistfile
