#pragma once

#include <plist/plist.h>

#include <cstdint>
#include <nlohmann/json.hpp>

// Integers of a property list with their sign. The parser keeps every integer in 64 bits and marks
// the ones above INT64_MAX that were stored unsigned; the rest are signed. plist_new_uint and
// plist_set_uint_val never set the mark, so a large unsigned value made with them is written out as
// a negative number.
namespace plistfile {

// The node's value: a negative integer, or an unsigned one above INT64_MAX, as the file holds it.
nlohmann::json integerValue(plist_t node);

// A new integer node that the writer stores as `value` exactly.
plist_t newInteger(std::int64_t value);
plist_t newUnsignedInteger(std::uint64_t value);

}  // namespace plistfile
