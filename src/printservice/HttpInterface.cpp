// HttpInterface's class operations: the process-wide server address and printer list, and the
// program's own client behind them.
#include "printservice/HttpInterface.h"

#include "common/Paths.h"
#include "common/PropertyList.h"
#include "common/SharedValue.h"

namespace {

// Both fields start empty. With no address, recordedTarget carries nothing and HttpGet sends no
// request; with a null PrinterList there are no printers to show.
struct ClientState {
    std::optional<std::string> iServerIp;
    std::shared_ptr<const nlohmann::json> PrinterList;
};

// Each value is replaced whole under a lock, so a reader always sees one complete value even while
// another thread writes.
SharedValue<ClientState> state;

// The program's own client.
const printservice::PrintServerClient& client() {
    // A function-local static is built on the first call, and the language makes that construction
    // safe when several threads race to it. Every HttpInterface operation then shares this one
    // stateless client.
    static const printservice::PrintServerClient client =
        printservice::PrintServerClient::ofWorkstation();
    return client;
}

// The address is copied under the read lock, so a concurrent SetServerIp affects only later
// requests. The cancel flag stays null, so these requests end only by finishing or by reaching the
// client's request bound.
printservice::RequestTarget recordedTarget() {
    return {state.read([](const ClientState& current) { return current.iServerIp; })};
}

// A request sent to the recorded server: its accepted printer records become the printer list.
int32_t keepingPrinters(const printservice::AuthReply& reply) {
    // Only an acceptance replaces the list; kNoReply and kRefused keep the previous one. An
    // accepted reply without a "directDeviceList" array carries null records, which clears the
    // list.
    if (reply.result == printservice::kAccepted) {
        HttpInterface::SetPrinterList(reply.printers);
    }
    return reply.result;
}

}  // namespace

void HttpInterface::SetServerIp(std::string address) {
    state.update([&address](ClientState& current) { current.iServerIp = std::move(address); });
}

// The caller gets its own reference to the const list, so a later SetPrinterList swaps the stored
// pointer without invalidating what the caller holds.
std::shared_ptr<const nlohmann::json> HttpInterface::GetPrinterList() {
    return state.read([](const ClientState& current) { return current.PrinterList; });
}

void HttpInterface::SetPrinterList(std::shared_ptr<const nlohmann::json> printers) {
    state.update([&printers](ClientState& current) { current.PrinterList = std::move(printers); });
}

std::optional<std::string> HttpInterface::GetUrlFromLocal(const std::optional<std::string>& name) {
    return client().GetUrlFromLocal(name);
}

std::optional<nlohmann::json> HttpInterface::HttpGet(const std::string& name,
                                                     const ArgumentMap& arguments) {
    return client().HttpGet(name, arguments, recordedTarget());
}

int32_t HttpInterface::ClientAuthenticationToServerByUserNameAndPassWord(
    const std::string& userName, const std::string& passWord) {
    // The login goes to whatever address was recorded last; with none recorded, the client sends
    // nothing and the result is kNoReply.
    return keepingPrinters(client().ClientAuthenticationToServerByUserNameAndPassWord(
        userName, passWord, recordedTarget()));
}

int32_t HttpInterface::ClientAuthenticationToServerByDomain() {
    return keepingPrinters(client().ClientAuthenticationToServerByDomain(recordedTarget()));
}

int32_t HttpInterface::ClientAuthenticationToServerByMac() {
    return keepingPrinters(client().ClientAuthenticationToServerByMac(recordedTarget()));
}

int32_t HttpInterface::ClientAuthenticationToServerByIP() {
    return keepingPrinters(client().ClientAuthenticationToServerByIP(recordedTarget()));
}

std::optional<std::string> HttpInterface::GetMacAddress() {
    return client().identity().GetMacAddress();
}

std::optional<std::string> HttpInterface::getIpAddresses() {
    return client().identity().getIpAddresses();
}

std::optional<host::DomainUser> HttpInterface::GetDomainAndUserName() {
    return client().identity().GetDomainAndUserName();
}

// The settings file is read afresh on every call; nothing is cached here.
std::optional<nlohmann::json> HttpInterface::GetUserNameAndPasswdFromFile() {
    return plistfile::readDictionary(paths::kSettingsFile);
}
