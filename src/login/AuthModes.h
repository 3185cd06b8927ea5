#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/HostIdentity.h"
#include "printservice/PrintServerClient.h"
#include "settings/SettingsKeys.h"

// One login mode, declared once: what the window shows for it, what its request sends and what a
// refusal says. The controller and the tasks read every mode from loginModes(); a new mode is one
// more row there and its request in printservice.
struct LoginMode {
    // What AuthModeSelect shows and the settings file stores, always compared by exact text.
    const char* caption;
    // The label of the UserName field while the mode is chosen.
    const char* fieldLabel;
    // What the UserName field shows, asked from the workstation, with the text shown when it has
    // none. Null for the mode in which the user types a name and password: the fields are then
    // editable, and each must be filled before a request is sent.
    std::optional<std::string> (*workstationValue)(host::HostIdentity& identity);
    const char* noWorkstationValue;
    // The request, with the name and password the press took (only the typed mode sends them).
    printservice::AuthReply (*request)(const printservice::PrintServerClient& client,
                                       const std::string& userName, const std::string& passWord,
                                       const printservice::RequestTarget& target);
    // A refusal: the line logged, its result code (login/ResultCodes.h) and its message.
    const char* refusalLine;
    int32_t refusalCode;
    const char* refusalMessage;
    // Whether a save of this mode records the domain: "DomainName" (the field's text) and
    // "DomainUser" (the login name).
    bool savesDomain;

    bool typed() const { return workstationValue == nullptr; }
};

// Every mode, in the order AuthModeSelect lists them.
std::span<const LoginMode> loginModes();

// The mode of a caption; null for any other text.
const LoginMode* loginModeOf(std::string_view caption);
