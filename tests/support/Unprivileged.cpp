#include "support/Unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

UnprivilegedChild startWithoutPrivileges(const std::function<nlohmann::json()>& work,
                                         const std::vector<gid_t>& groups, Account account) {
    const bool root = ::geteuid() == 0;
    int channel[2];
    if (::pipe(channel) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        nlohmann::json report;
        if (root && (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(account.gid) != 0 ||
                     ::setuid(account.uid) != 0)) {
            report = {{"skip", "cannot become user " + std::to_string(account.uid)}};
        } else {
            report = work();
        }
        const std::string text = report.dump();
        const bool written =
            ::write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    if (child < 0) {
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

nlohmann::json withoutPrivileges(const std::function<nlohmann::json()>& work,
                                 const std::vector<gid_t>& groups, Account account) {
    return reportOf(startWithoutPrivileges(work, groups, account));
}
