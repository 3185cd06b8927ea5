/*
 * Re-runs the test program itself as another user to run a named scenario, and carries a JSON
 * report back. The parent spawns /proc/self/exe with a fixed argument layout and reads the report
 * from a pipe placed on descriptor 3. In the child, main uses scenarioRequestIn, then become, then
 * report.
 */
#include "support/Unprivileged.h"

#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <sstream>
#include <string_view>

namespace {

// The child writes its report to this descriptor, the write end of a pipe from the parent; its
// standard output stays the test's, for whatever the work prints.
constexpr int kReportFd = 3;
constexpr std::string_view kScenarioFlag = "--unprivileged-scenario";

std::map<std::string, UnprivilegedScenario>& scenarios() {
    // A function-local static is built on first use, so scenarios registered from static
    // initialisers in other files find the map ready whatever the order of initialisation.
    static std::map<std::string, UnprivilegedScenario> registered;
    return registered;
}

}  // namespace

bool registerUnprivilegedScenario(const char* name, UnprivilegedScenario run) {
    return scenarios().emplace(name, run).second;
}

UnprivilegedChild startWithoutPrivileges(const std::string& scenario,
                                         const nlohmann::json& argument,
                                         const std::vector<gid_t>& groups, Account account) {
    int channel[2];
    // O_CLOEXEC keeps both ends out of the child; only the dup2 onto descriptor 3 below survives
    // exec, since a duplicate does not inherit the flag.
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        return {};
    }
    std::string groupList;
    for (const gid_t group : groups) {
        groupList += (groupList.empty() ? "" : ",") + std::to_string(group);
    }
    // The positions are fixed: scenarioRequestIn expects exactly nine arguments, with the name at
    // 2, the account at 4, the groups at 6 and the JSON at 8.
    std::vector<std::string> arguments = {
        "/proc/self/exe",
        std::string(kScenarioFlag),
        scenario,
        "--as",
        std::to_string(account.uid) + ":" + std::to_string(account.gid),
        "--groups",
        groupList,
        "--argument",
        argument.dump()};
    std::vector<char*> argv;
    for (auto& text : arguments) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, channel[1], kReportFd);
    pid_t child = -1;
    const int failed = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(channel[1]);
    if (failed != 0) {
        ::close(channel[0]);
        return {};
    }
    return {child, channel[0]};
}

nlohmann::json reportOf(UnprivilegedChild child) {
    if (child.pid <= 0) {
        return {{"failed", "no child"}};
    }
    std::string text;
    char buffer[4096];
    // The pipe is read to its end before waitpid; waiting first could leave a child that fills the
    // pipe blocked forever.
    for (ssize_t got; (got = ::read(child.report, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(child.report);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    nlohmann::json report = nlohmann::json::parse(text, nullptr, false);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !report.is_object()) {
        return {{"failed", "status " + std::to_string(status) + ", report " + text}};
    }
    return report;
}

bool stillRunning(const UnprivilegedChild& child) {
    siginfo_t info{};
    // WNOWAIT leaves the child unreaped so reportOf can still collect its status; with WNOHANG,
    // si_pid stays 0 while the child runs.
    return child.pid > 0 &&
           ::waitid(P_PID, static_cast<id_t>(child.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

nlohmann::json withoutPrivileges(const std::string& scenario, const nlohmann::json& argument,
                                 const std::vector<gid_t>& groups, Account account) {
    return reportOf(startWithoutPrivileges(scenario, argument, groups, account));
}

std::optional<ScenarioRequest> scenarioRequestIn(int argc, char** argv) {
    if (argc != 9 || argv[1] != kScenarioFlag) {
        return std::nullopt;
    }
    ScenarioRequest request{argv[2], nlohmann::json::parse(argv[8]), {}, {}};
    char colon = 0;
    std::istringstream(argv[4]) >> request.account.uid >> colon >> request.account.gid;
    std::istringstream groups(argv[6]);
    for (std::string group; std::getline(groups, group, ',');) {
        request.groups.push_back(static_cast<gid_t>(std::stoul(group)));
    }
    return request;
}

bool ScenarioRequest::become() const {
    // Without root, the scenario runs as the current user. Otherwise the groups and the group are
    // set first, because once setuid drops root the other two calls would be refused.
    return ::geteuid() != 0 || (::setgroups(groups.size(), groups.data()) == 0 &&
                                ::setgid(account.gid) == 0 && ::setuid(account.uid) == 0);
}

int ScenarioRequest::report(bool became) const {
    nlohmann::json report;
    const auto scenario = scenarios().find(name);
    if (!became) {
        report = {{"skip", "cannot become user " + std::to_string(account.uid)}};
    } else if (scenario == scenarios().end()) {
        report = {{"failed", "no scenario " + name}};
    } else {
        report = scenario->second(argument);
    }
    const std::string text = report.dump();
    const bool written =
        ::write(kReportFd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(kReportFd);
    // A short write of the report ends in status 1, which reportOf turns into a failure.
    return written ? 0 : 1;
}
