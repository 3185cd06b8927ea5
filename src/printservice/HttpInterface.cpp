#include "printservice/HttpInterface.h"

#include <atomic>
#include <mutex>

#include "printservice/ClientState.h"

namespace {

std::mutex stateMutex;
std::shared_ptr<const std::string> iServerIp;
std::shared_ptr<const nlohmann::json> PrinterList;
uint64_t latestPress = 0;
std::atomic<std::chrono::milliseconds::rep> boundMillis{HttpInterface::kRequestBound.count()};

}  // namespace

namespace printservice {

void replacePrinterList(std::shared_ptr<const nlohmann::json> list, uint64_t press) {
    std::lock_guard lock(stateMutex);
    if (press == latestPress) {
        PrinterList = std::move(list);
    }
}

std::chrono::milliseconds requestBound() {
    return std::chrono::milliseconds(boundMillis.load());
}

}  // namespace printservice

void HttpInterface::SetServerIp(std::string address) {
    auto replacement = std::make_shared<const std::string>(std::move(address));
    std::lock_guard lock(stateMutex);
    iServerIp = std::move(replacement);
}

HttpInterface::RequestTarget HttpInterface::recordedTarget() {
    std::lock_guard lock(stateMutex);
    return {iServerIp ? std::optional(*iServerIp) : std::nullopt, latestPress};
}

uint64_t HttpInterface::beginPress() {
    std::lock_guard lock(stateMutex);
    return ++latestPress;
}

bool HttpInterface::isLatestPress(uint64_t press) {
    std::lock_guard lock(stateMutex);
    return press == latestPress;
}

std::shared_ptr<const nlohmann::json> HttpInterface::GetPrinterList() {
    std::lock_guard lock(stateMutex);
    return PrinterList;
}

std::optional<std::string> HttpInterface::GetMacAddress() {
    return host::hostIdentity()->GetMacAddress();
}

std::optional<std::string> HttpInterface::getIpAddresses() {
    return host::hostIdentity()->getIpAddresses();
}

std::optional<host::DomainUser> HttpInterface::GetDomainAndUserName() {
    return host::hostIdentity()->GetDomainAndUserName();
}

void HttpInterface::setRequestBound(std::chrono::milliseconds bound) {
    boundMillis.store(bound.count());
}

void HttpInterface::resetForTesting() {
    {
        std::lock_guard lock(stateMutex);
        iServerIp.reset();
        PrinterList.reset();
        latestPress = 0;
    }
    boundMillis.store(kRequestBound.count());
}
