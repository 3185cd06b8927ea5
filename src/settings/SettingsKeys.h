#pragma once

// The key string of the stored password's cipher; changing it makes saved passwords unreadable.
inline constexpr const char* kPasswordKey = "RjevhhXkmilkzg";
