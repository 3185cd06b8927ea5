// The probes against real interfaces. Each scenario runs in a child process that first moves into
// a network namespace of its own, so the machine's own interfaces are never touched, and builds
// its interfaces there with `ip` (veth pairs, documentation addresses only).
#include <gtest/gtest.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/Ipv4Walk.h"
#include "host/MacAddress.h"

extern char** environ;

namespace {

using Command = std::vector<std::string>;  // the arguments of one `ip` call

// What the probes gave inside a scenario's namespace.
struct Observed {
    std::optional<std::string> mac;
    std::optional<std::string> ip;
    std::string printed;  // what the MAC probe wrote on standard output

    bool operator==(const Observed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Observed& observed) {
    return out << "mac " << observed.mac.value_or("(null)") << ", ip "
               << observed.ip.value_or("(null)") << ", printed \"" << observed.printed << "\"";
}

struct Scenario {
    const char* description;
    std::vector<Command> commands;  // run after the loopback is up
    Observed expected;
};

// How a child's run ended: with what the probes gave, skipped, or failed.
struct Outcome {
    enum Kind { Ran, Skipped, Failed } kind;
    std::string detail;  // the reason, when not Ran
    Observed observed;
};

constexpr int kSpawnFailed = -1;

// Runs `ip` with the arguments and gives its exit status, or kSpawnFailed if it cannot be started.
int runIp(const Command& command) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>("ip"));
    for (const std::string& argument : command) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "ip", nullptr, nullptr, argv.data(), environ) != 0) {
        return kSpawnFailed;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return kSpawnFailed;
    }
    return WEXITSTATUS(status);
}

std::string joined(const Command& command) {
    std::string text = "ip";
    for (const std::string& argument : command) {
        text += " " + argument;
    }
    return text;
}

// The child's report on the pipe: a kind letter, then the detail or the three observed values,
// one per line ("-" for null, "+" before a value); the printed text takes the rest.
std::string encode(const std::optional<std::string>& value) {
    return value ? "+" + *value : "-";
}

std::string scenarioReport(const Scenario& scenario) {
    if (runIp({"link", "set", "lo", "up"}) == kSpawnFailed) {
        return "S\nthe ip command is not available";
    }
    for (const Command& command : scenario.commands) {
        if (runIp(command) != 0) {
            return "F\n" + joined(command) + " failed";
        }
    }
    testing::internal::CaptureStdout();
    const std::optional<std::string> mac = host::GetMacAddress();
    const std::string printed = testing::internal::GetCapturedStdout();
    return "R\n" + encode(mac) + "\n" + encode(host::getIpAddresses()) + "\n" + printed;
}

[[noreturn]] void runChild(int out, const Scenario& scenario) {
    std::string report;
    if (unshare(CLONE_NEWNET) != 0) {
        report =
            std::string("S\ncannot make a network namespace (needs root): ") + std::strerror(errno);
    } else {
        report = scenarioReport(scenario);
    }
    for (std::size_t written = 0; written < report.size();) {
        const ssize_t n = write(out, report.data() + written, report.size() - written);
        if (n <= 0) {
            _exit(1);
        }
        written += static_cast<std::size_t>(n);
    }
    _exit(0);
}

std::optional<std::string> decode(const std::string& line) {
    if (line.starts_with("+")) {
        return line.substr(1);
    }
    return std::nullopt;
}

Outcome parse(const std::string& report) {
    std::istringstream in(report);
    std::string kind;
    std::string mac;
    std::string ip;
    std::getline(in, kind);
    if (kind == "S" || kind == "F") {
        const std::string detail{std::istreambuf_iterator<char>(in), {}};
        return {kind == "S" ? Outcome::Skipped : Outcome::Failed, detail, {}};
    }
    if (kind != "R" || !std::getline(in, mac) || !std::getline(in, ip)) {
        return {Outcome::Failed, "unreadable report: " + report, {}};
    }
    const std::string printed{std::istreambuf_iterator<char>(in), {}};
    return {Outcome::Ran, "", {decode(mac), decode(ip), printed}};
}

Outcome runInOwnNetworkNamespace(const Scenario& scenario) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return {Outcome::Failed, "pipe failed", {}};
    }
    std::fflush(nullptr);  // nothing buffered is written twice by the child
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        runChild(pipeEnds[1], scenario);
    }
    close(pipeEnds[1]);
    std::string report;
    char chunk[512];
    for (ssize_t n; (n = read(pipeEnds[0], chunk, sizeof chunk)) > 0;) {
        report.append(chunk, static_cast<std::size_t>(n));
    }
    close(pipeEnds[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return {Outcome::Failed, "the scenario's process did not end normally", {}};
    }
    return parse(report);
}

std::vector<Command> operator+(std::vector<Command> first, const std::vector<Command>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

const std::vector<Command> kEn0Down = {
    {"link", "add", "en0", "type", "veth", "peer", "name", "peer0"},
    {"link", "set", "en0", "address", "00:0a:ff:10:3c:07"},
    {"addr", "add", "192.0.2.5/24", "dev", "en0"},
    {"link", "set", "peer0", "up"},
};
const std::vector<Command> kEn0Up = kEn0Down + std::vector<Command>{{"link", "set", "en0", "up"}};
const std::vector<Command> kEn1Up = {
    {"link", "add", "en1", "type", "veth", "peer", "name", "peer1"},
    {"addr", "add", "192.0.2.6/24", "dev", "en1"},
    {"link", "set", "peer1", "up"},
    {"link", "set", "en1", "up"},
};
const std::vector<Command> kEn0SecondAddress = {
    {"addr", "add", "192.0.2.7/24", "dev", "en0", "label", "en0:1"},
};

TEST(ProbesInANetworkNamespace, ReadTheAddressesOfTheInterfacesThere) {
    const std::vector<Scenario> scenarios = {
        {"en0 up beside the loopback", kEn0Up, {"00:0A:FF:10:3C:07", "192.0.2.5", ""}},
        {"no en0", {}, {std::nullopt, std::nullopt, "Error: if_nametoindex error/n"}},
        {"en0 down", kEn0Down, {"00:0A:FF:10:3C:07", std::nullopt, ""}},
        {"a second interface up", kEn0Up + kEn1Up, {"00:0A:FF:10:3C:07", std::nullopt, ""}},
        {"a second address on en0",
         kEn0Up + kEn0SecondAddress,
         {"00:0A:FF:10:3C:07", "192.0.2.5", ""}},
    };
    for (const Scenario& scenario : scenarios) {
        const Outcome outcome = runInOwnNetworkNamespace(scenario);
        if (outcome.kind == Outcome::Skipped) {
            GTEST_SKIP() << outcome.detail;
        }
        ASSERT_EQ(outcome.kind, Outcome::Ran) << scenario.description << ": " << outcome.detail;
        EXPECT_EQ(outcome.observed, scenario.expected) << scenario.description;
    }
}

}  // namespace
