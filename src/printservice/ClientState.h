#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

// The process-wide values behind HttpInterface, shared by its request layer and its
// authentication requests; ClientState.cpp holds them with the HttpInterface operations that read
// and write them. Each value is replaced whole under a lock, so a reader always sees one complete
// value even while another authentication task writes.
namespace printservice {

std::chrono::milliseconds requestBound();

}  // namespace printservice
