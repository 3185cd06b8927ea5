// The probes against real interfaces. Each scenario runs in a child process that first moves into
// a network namespace of its own, so the machine's own interfaces and routes are never touched,
// and builds its interfaces there with `ip` (veth pairs, a bridge, a tunnel; documentation
// addresses only). Nothing is sent: the routes lead nowhere.
#include <gtest/gtest.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/Ipv4Walk.h"
#include "host/MacAddress.h"
#include "support/NamespaceChild.h"
#include "support/TestSupport.h"

extern char** environ;

namespace {

using Command = std::vector<std::string>;  // the arguments of one `ip` call
using Commands = std::vector<Command>;

// What the probes gave inside a scenario's namespace.
struct Observed {
    std::optional<std::string> mac;
    std::optional<std::string> ip;
    std::string printed;              // what the MAC probe wrote on standard output
    std::vector<std::string> logged;  // the log lines of both probes

    bool operator==(const Observed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Observed& observed) {
    out << "mac " << observed.mac.value_or("(null)") << ", ip " << observed.ip.value_or("(null)")
        << ", printed \"" << observed.printed << "\", logged [";
    for (const std::string& line : observed.logged) {
        out << "\"" << line << "\" ";
    }
    return out << "]";
}

struct Scenario {
    const char* description;
    Commands commands;  // run after the loopback is up
    Observed expected;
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

// The report of a scenario that ran: the MAC and the IP address ("-" for null, "+" before a
// value), the number of log lines and the lines, one per line; the printed text takes the rest.
std::string encode(const std::optional<std::string>& value) {
    return value ? "+" + *value : "-";
}

std::optional<std::string> decode(const std::string& line) {
    if (line.starts_with("+")) {
        return line.substr(1);
    }
    return std::nullopt;
}

ChildReport scenarioReport(const Scenario& scenario) {
    if (runIp({"link", "set", "lo", "up"}) == kSpawnFailed) {
        return {ChildReport::Skipped, "the ip command is not available"};
    }
    for (const Command& command : scenario.commands) {
        if (runIp(command) != 0) {
            return {ChildReport::Failed, joined(command) + " failed"};
        }
    }
    LogCapture log;
    testing::internal::CaptureStdout();
    const std::optional<std::string> mac = host::GetMacAddress();
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::optional<std::string> ip = host::getIpAddresses();
    std::string report = encode(mac) + "\n" + encode(ip) + "\n";
    report += std::to_string(log.lines().size()) + "\n";
    for (const std::string& line : log.lines()) {
        report += line + "\n";  // a log line never holds a line break
    }
    return {ChildReport::Ran, report + printed};
}

std::optional<Observed> parse(const std::string& report) {
    std::istringstream in(report);
    std::string mac;
    std::string ip;
    std::string count;
    if (!std::getline(in, mac) || !std::getline(in, ip) || !std::getline(in, count)) {
        return std::nullopt;
    }
    Observed observed{decode(mac), decode(ip), "", {}};
    for (int line = std::stoi(count); line > 0; --line) {
        observed.logged.emplace_back();
        std::getline(in, observed.logged.back());
    }
    observed.printed.assign(std::istreambuf_iterator<char>(in), {});
    return observed;
}

Commands operator+(Commands first, const Commands& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// One end of a veth pair, named `name`, with the MAC address and the IPv4 address given. Its peer
// stays down, so that only the interfaces a scenario names are up.
Commands veth(const std::string& name, const std::string& mac, const std::string& address,
              bool up = true) {
    Commands commands = {
        {"link", "add", name, "type", "veth", "peer", "name", "peer-" + name},
        {"link", "set", name, "address", mac},
        {"addr", "add", address + "/24", "dev", name},
    };
    if (up) {
        commands.push_back({"link", "set", name, "up"});
    }
    return commands;
}
Commands defaultRoute(const std::string& name, const std::string& gateway,
                      const std::string& metric) {
    return {{"route", "add", "default", "via", gateway, "dev", name, "metric", metric}};
}
// A bridge as container engines make one (docker0): up, with an address, and no ports.
const Commands kDocker0 = {
    {"link", "add", "docker0", "type", "bridge"},
    {"link", "set", "docker0", "address", "02:42:c6:33:64:01"},
    {"addr", "add", "198.51.100.1/24", "dev", "docker0"},
    {"link", "set", "docker0", "up"},
};
// A VPN's tunnel: up, an address of its own, no hardware address.
const Commands kTunnel = {
    {"tuntap", "add", "dev", "tun0", "mode", "tun"},
    {"addr", "add", "203.0.113.9/32", "dev", "tun0"},
    {"link", "set", "tun0", "up"},
};

const Commands kEn0Up = veth("en0", "00:0a:ff:10:3c:07", "192.0.2.5");
const Commands kEn0Down = veth("en0", "00:0a:ff:10:3c:07", "192.0.2.5", false);
const Commands kEn1Up = veth("en1", "00:0a:ff:10:3c:08", "192.0.2.6");
const Commands kEth0Up = veth("eth0", "00:0a:ff:10:3c:09", "192.0.2.9");
const Commands kEth1Up = veth("eth1", "00:0a:ff:10:3c:0a", "192.0.2.10");
const Commands kEth0DefaultRoute = defaultRoute("eth0", "192.0.2.1", "100");
const Commands kEth0SecondAddress = {{"addr", "add", "192.0.2.7/24", "dev", "eth0"}};

constexpr const char* kNoEn0 = "Error: if_nametoindex error/n";
const std::string kEth0ByRoute = "no en0: MAC address of eth0, the interface of the default route";
const std::string kEth0IpByRoute =
    "several interfaces up: IP address of eth0, the interface of the default route";

void expectScenarios(const std::vector<Scenario>& scenarios) {
    for (const Scenario& scenario : scenarios) {
        const ChildReport outcome =
            runInNewNamespaces(CLONE_NEWNET, [&] { return scenarioReport(scenario); });
        if (outcome.kind == ChildReport::Skipped) {
            GTEST_SKIP() << outcome.text;
        }
        ASSERT_EQ(outcome.kind, ChildReport::Ran) << scenario.description << ": " << outcome.text;
        const std::optional<Observed> observed = parse(outcome.text);
        ASSERT_TRUE(observed) << scenario.description << ": unreadable report " << outcome.text;
        EXPECT_EQ(*observed, scenario.expected) << scenario.description;
    }
}

TEST(ProbesInANetworkNamespace, ReadEn0AndTheOnlyAddressAsTheyAlwaysDid) {
    expectScenarios({
        {"en0 up beside the loopback", kEn0Up, {"00:0A:FF:10:3C:07", "192.0.2.5", "", {}}},
        {"en0 down", kEn0Down, {"00:0A:FF:10:3C:07", std::nullopt, "", {}}},
        {"en0 up beside interfaces that are down",
         kEn0Up + veth("eth0", "00:0a:ff:10:3c:09", "192.0.2.9", false) + kTunnel +
             Commands{{"link", "set", "tun0", "down"}},
         {"00:0A:FF:10:3C:07", "192.0.2.5", "", {}}},
        {"a second address on en0",
         kEn0Up + Commands{{"addr", "add", "192.0.2.7/24", "dev", "en0", "label", "en0:1"}},
         {"00:0A:FF:10:3C:07", "192.0.2.5", "", {}}},
        {"a second interface up and no default route: no IP address",
         kEn0Up + kEn1Up,
         {"00:0A:FF:10:3C:07", std::nullopt, "", {}}},
        {"en0 beside eth0, which carries the default route: en0's MAC address",
         kEn0Up + kEth0Up + kEth0DefaultRoute,
         {"00:0A:FF:10:3C:07", "192.0.2.9", "", {kEth0IpByRoute}}},
    });
}

TEST(ProbesInANetworkNamespace, TakeThePrimaryInterfaceWhereThereIsNoEn0) {
    expectScenarios({
        {"only the loopback", {}, {std::nullopt, std::nullopt, kNoEn0, {}}},
        {"default route via eth0 beside docker0, which comes first in index order",
         kDocker0 + kEth0Up + kEth0SecondAddress + kEth0DefaultRoute,
         {"00:0A:FF:10:3C:09", "192.0.2.9", kNoEn0, {kEth0ByRoute, kEth0IpByRoute}}},
        {"two default routes: the lower metric counts",
         kEth0Up + kEth1Up + kEth0DefaultRoute + defaultRoute("eth1", "192.0.2.1", "50"),
         {"00:0A:FF:10:3C:0A",
          "192.0.2.10",
          kNoEn0,
          {"no en0: MAC address of eth1, the interface of the default route",
           "several interfaces up: IP address of eth1, the interface of the default route"}}},
        {"the default route through a tunnel without MAC address",
         kEth0Up + kTunnel + Commands{{"route", "add", "default", "dev", "tun0"}},
         {"00:0A:FF:10:3C:09",
          "203.0.113.9",
          kNoEn0,
          {"no en0: MAC address of eth0, the first interface up",
           "several interfaces up: IP address of tun0, the interface of the default route"}}},
        {"no default route and one interface up beside others that are down or not Ethernet",
         veth("eth1", "00:0a:ff:10:3c:0a", "192.0.2.10", false) +
             Commands{{"tuntap", "add", "dev", "tun0", "mode", "tun"},
                      {"link", "set", "tun0", "up"}} +
             kEth0Up,
         {"00:0A:FF:10:3C:09",
          "192.0.2.9",
          kNoEn0,
          {"no en0: MAC address of eth0, the first interface up"}}},
    });
}

}  // namespace
