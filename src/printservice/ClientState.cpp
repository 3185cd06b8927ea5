#include "printservice/ClientState.h"

#include "common/SharedValue.h"
#include "printservice/HttpInterface.h"

namespace {

// The server address, the printer list and the latest press form one value: the check that a
// press is still the latest and the replace of the list happen under one lock, so no later press
// can begin between them.
struct ClientState {
    std::optional<std::string> iServerIp;
    std::shared_ptr<const nlohmann::json> PrinterList;
    uint64_t latestPress = 0;
};

SharedValue<ClientState> state;
SharedValue<std::chrono::milliseconds> bound{HttpInterface::kRequestBound};

}  // namespace

namespace printservice {

void replacePrinterList(std::shared_ptr<const nlohmann::json> list, uint64_t press) {
    state.update([&list, press](ClientState& current) {
        if (press == current.latestPress) {
            current.PrinterList = std::move(list);
        }
    });
}

std::chrono::milliseconds requestBound() {
    return bound.get();
}

}  // namespace printservice

void HttpInterface::SetServerIp(std::string address) {
    state.update([&address](ClientState& current) { current.iServerIp = std::move(address); });
}

HttpInterface::RequestTarget HttpInterface::recordedTarget() {
    return state.read([](const ClientState& current) {
        return RequestTarget{current.iServerIp, current.latestPress};
    });
}

uint64_t HttpInterface::beginPress() {
    return state.update([](ClientState& current) { return ++current.latestPress; });
}

bool HttpInterface::isLatestPress(uint64_t press) {
    return state.read([press](const ClientState& current) { return press == current.latestPress; });
}

std::shared_ptr<const nlohmann::json> HttpInterface::GetPrinterList() {
    return state.read([](const ClientState& current) { return current.PrinterList; });
}

void HttpInterface::setRequestBound(std::chrono::milliseconds requestBound) {
    bound.set(requestBound);
}

void HttpInterface::resetForTesting() {
    state.set({});
    bound.set(kRequestBound);
}
