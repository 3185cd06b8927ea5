#pragma once

#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// The unprivileged user that permission tests act as when they run as root; another user, who owns
// files the first may not own; and a group of users who share a folder, such as those who print.
inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNobodyGroup = 65534;
inline constexpr uid_t kOtherUser = 65533;
inline constexpr gid_t kSharingGroup = 65533;

// A user and primary group that a child can act as.
struct Account {
    uid_t uid;
    gid_t gid;
};
inline constexpr Account kNobodyAccount{kNobody, kNobodyGroup};
inline constexpr Account kOtherAccount{kOtherUser, kOtherUser};

// Work that a test runs as another user. It runs in a fresh start of the test program, so it gets
// what it needs in its argument, and answers with its report. The program's entry must look for
// the request first (scenarioRequestIn), as the Qt test entry does.
using UnprivilegedScenario = nlohmann::json (*)(const nlohmann::json& argument);
bool registerUnprivilegedScenario(const char* name, UnprivilegedScenario run);

// Defines a scenario that withoutPrivileges can run by its name; its body sees `argument`.
#define UNPRIVILEGED_SCENARIO(name)                                                           \
    nlohmann::json name(const nlohmann::json& argument);                                      \
    [[maybe_unused]] const bool name##Registered = registerUnprivilegedScenario(#name, name); \
    nlohmann::json name(const nlohmann::json& argument)

// Runs the named scenario in a child process on which permission bits bind: the test program
// started anew, which as root first becomes the account (nobody unless told), with the
// supplementary groups given. Returns what the scenario reported, or {"skip": reason} when the
// child could not become that user, or {"failed": how the child ended} when it ended without a
// report.
nlohmann::json withoutPrivileges(const std::string& scenario, const nlohmann::json& argument = {},
                                 const std::vector<gid_t>& groups = {},
                                 Account account = kNobodyAccount);

// The same in two steps, for work that runs beside the caller's own: the child runs while the
// caller goes on, and reportOf waits for its end.
struct UnprivilegedChild {
    pid_t pid = -1;
    int report = -1;  // the read end of the child's report
};
UnprivilegedChild startWithoutPrivileges(const std::string& scenario,
                                         const nlohmann::json& argument = {},
                                         const std::vector<gid_t>& groups = {},
                                         Account account = kNobodyAccount);
nlohmann::json reportOf(UnprivilegedChild child);
// Whether the child has not ended yet; its end is left for reportOf to collect.
bool stillRunning(const UnprivilegedChild& child);

// What a child started by startWithoutPrivileges was asked to do, read from its command line.
struct ScenarioRequest {
    std::string name;
    nlohmann::json argument;
    std::vector<gid_t> groups;
    Account account;

    // As root, becomes the account with the groups; whether the process now acts as asked.
    bool become() const;
    // Runs the scenario, or reports why not, to the parent; the process's exit status.
    int report(bool became) const;
};
std::optional<ScenarioRequest> scenarioRequestIn(int argc, char** argv);
