#include "common/Log.h"
#include "printservice/ClientState.h"
#include "printservice/HttpInterface.h"

namespace {

constexpr int32_t kAccepted = 0;
constexpr int32_t kNoReply = -1;
constexpr int32_t kRefused = -2;

// What one kind of authentication request logs around the reply.
struct RequestTexts {
    const char* name;
    const char* refusalPrefix;
    const char* noReplyText;
};

constexpr RequestTexts kUserPassword = {"authbyuserpwd", "ClientAuthenticationToServer error = ",
                                        "ClientAuthenticationToServer response from server fail"};
constexpr RequestTexts kDomain = {"authByDomainUser",
                                  "Domain error = ", "Domain response from server fail"};
constexpr RequestTexts kMac = {"authByMac", "Mac error = ", "Mac response from server fail"};
constexpr RequestTexts kIp = {"authByIP", "IP error = ", "IP response from server fail"};

// A workstation without a readable MAC address still asks; the server sees an empty value.
void addMac(ArgumentMap& arguments) {
    arguments["mac"] = HttpInterface::GetMacAddress().value_or("");
}

bool isAcceptance(const nlohmann::json& reply) {
    if (!reply.is_object()) {
        return false;
    }
    const auto code = reply.find("code");
    return code != reply.end() && code->is_string() && code->get<std::string>() == "01";
}

// The printer records of an accepted reply: its "directDeviceList" without the elements that are
// not records; nothing when the list is missing or not an array.
std::shared_ptr<const nlohmann::json> printerRecords(const nlohmann::json& reply) {
    const auto list = reply.find("directDeviceList");
    if (list == reply.end() || !list->is_array()) {
        return nullptr;
    }
    auto records = std::make_shared<nlohmann::json>(nlohmann::json::array());
    for (const auto& element : *list) {
        if (element.is_object()) {
            records->push_back(element);
        }
    }
    return records;
}

LogValue refusalReason(const nlohmann::json& reply) {
    if (reply.is_object()) {
        const auto err = reply.find("err");
        if (err != reply.end()) {
            return LogValue(*err);
        }
    }
    return LogValue(nullptr);
}

int32_t interpretReply(const std::optional<nlohmann::json>& reply, const RequestTexts& texts) {
    if (reply && isAcceptance(*reply)) {
        auto records = printerRecords(*reply);
        Log("list = %@", {records ? LogValue(*records) : LogValue(nullptr)});
        printservice::replacePrinterList(std::move(records));
        return kAccepted;
    }
    if (reply) {
        Log("HttpInterface %@", {texts.refusalPrefix + refusalReason(*reply).text()});
        return kRefused;
    }
    Log("HttpInterface %@", {texts.noReplyText});
    return kNoReply;
}

}  // namespace

int32_t HttpInterface::ClientAuthenticationToServerByUserNameAndPassWord(
    const std::string& userName, const std::string& passWord) {
    ArgumentMap arguments;
    arguments["username"] = userName;
    arguments["pwd"] = passWord;
    addMac(arguments);
    const auto reply = HttpGet(kUserPassword.name, arguments);
    Log("dic = %@", {reply});
    return interpretReply(reply, kUserPassword);
}

int32_t HttpInterface::ClientAuthenticationToServerByDomain() {
    const auto identity = GetDomainAndUserName();
    if (!identity) {
        return kRefused;
    }
    ArgumentMap arguments;
    arguments["domain"] = identity->DomainName;
    arguments["domainUser"] = identity->UserName;
    addMac(arguments);
    Log("%@", {nlohmann::json(arguments)});
    return interpretReply(HttpGet(kDomain.name, arguments), kDomain);
}

int32_t HttpInterface::ClientAuthenticationToServerByMac() {
    ArgumentMap arguments;
    addMac(arguments);
    Log("%@", {nlohmann::json(arguments)});
    const auto reply = HttpGet(kMac.name, arguments);
    Log("%@", {reply});
    return interpretReply(reply, kMac);
}

int32_t HttpInterface::ClientAuthenticationToServerByIP() {
    ArgumentMap arguments;
    addMac(arguments);
    Log("%@", {nlohmann::json(arguments)});
    const auto reply = HttpGet(kIp.name, arguments);
    Log("%@", {reply});
    return interpretReply(reply, kIp);
}
