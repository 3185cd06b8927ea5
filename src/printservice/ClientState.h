#pragma once

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

// The process-wide values behind HttpInterface, shared by its request layer and its
// authentication requests. Each value is replaced whole under a lock, so a reader always sees one
// complete value even while another authentication task writes.
namespace printservice {

// The print-server address as last set; null before the first SetServerIp.
std::shared_ptr<const std::string> serverIp();
void replacePrinterList(std::shared_ptr<const nlohmann::json> list);
std::chrono::milliseconds requestBound();

}  // namespace printservice
