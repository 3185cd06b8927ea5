/*
 * Holds the process-wide server address, printer list and request bound behind HttpInterface's
 * static operations, each read and written through a SharedValue.
 */
#include "printservice/ClientState.h"

#include "common/SharedValue.h"
#include "printservice/HttpInterface.h"

namespace {

struct ClientState {
    std::optional<std::string> iServerIp;
    std::shared_ptr<const nlohmann::json> PrinterList;
};

SharedValue<ClientState> state;
SharedValue<std::chrono::milliseconds> bound{HttpInterface::kRequestBound};

}  // namespace

namespace printservice {

std::chrono::milliseconds requestBound() {
    return bound.get();
}

}  // namespace printservice

void HttpInterface::SetServerIp(std::string address) {
    state.update([&address](ClientState& current) { current.iServerIp = std::move(address); });
}

HttpInterface::RequestTarget HttpInterface::recordedTarget() {
    // The request's target is a copy of the recorded address, which stays empty until SetServerIp
    // is called.
    return {state.read([](const ClientState& current) { return current.iServerIp; })};
}

// Callers share the list held now; replacing it later leaves what they hold as it was.
std::shared_ptr<const nlohmann::json> HttpInterface::GetPrinterList() {
    return state.read([](const ClientState& current) { return current.PrinterList; });
}

void HttpInterface::SetPrinterList(std::shared_ptr<const nlohmann::json> printers) {
    state.update([&printers](ClientState& current) { current.PrinterList = std::move(printers); });
}

void HttpInterface::setRequestBound(std::chrono::milliseconds requestBound) {
    bound.set(requestBound);
}

// Clears the address and the printers and restores the default bound, so each test starts as the
// process does.
void HttpInterface::resetForTesting() {
    state.set({});
    bound.set(kRequestBound);
}
