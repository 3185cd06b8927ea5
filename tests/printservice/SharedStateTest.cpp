// Overlapping authentications share the printer list; readers must always see a whole list, never
// one being written, and the latest press's list must be the one that stays. Run under
// ThreadSanitizer in CI.
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "PrintServiceTest.h"
#include "support/TestServer.h"

namespace {

// A workstation whose MAC address is whatever the asking thread set last, so each press asks as an
// identity of its own and the reply can name it.
struct PerThreadMac : FixedHostIdentity {
    std::optional<std::string> GetMacAddress() override { return threadMac; }
    inline static thread_local std::string threadMac;
};

constexpr int kWriters = 4;
constexpr int kRounds = 20;
constexpr size_t kRecords = 16;

class SharedState : public PrintServiceTest {};

}  // namespace

TEST_F(SharedState, ReadersSeeWholeListsAndTheLatestPressDecides) {
    host::setHostIdentity(std::make_shared<PerThreadMac>());
    TestServer accepting;
    TestServer refusing;
    accepting.handle([](const httplib::Request& request, httplib::Response& response) {
        // Every record of an accepted list names the press it answers, so a list torn between two
        // replies mixes names.
        const std::string marker = request.get_param_value("mac");
        nlohmann::json list = nlohmann::json::array();
        for (size_t i = 0; i < kRecords; ++i) {
            list.push_back({{"id", i}, {"name", marker}});
        }
        response.set_content(nlohmann::json{{"code", "01"}, {"directDeviceList", list}}.dump(),
                             "application/json");
    });
    refusing.reply(200, R"({"code":"02","err":"no"})");

    std::mutex markersMutex;
    std::map<uint64_t, std::string> markers;  // press -> the marker its request sent
    std::atomic<bool> torn{false};
    std::atomic<bool> writing{true};
    std::vector<std::thread> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([&, writer] {
            for (int round = 0; round < kRounds; ++round) {
                // Every writer's last press is accepted, so the latest press of all is too.
                const bool accept = (writer + round) % 2 == 0 || round == kRounds - 1;
                const uint64_t press = HttpInterface::beginPress();
                PerThreadMac::threadMac =
                    "writer " + std::to_string(writer) + " round " + std::to_string(round);
                {
                    const std::lock_guard lock(markersMutex);
                    markers[press] = PerThreadMac::threadMac;
                }
                HttpInterface::ClientAuthenticationToServerByMac(
                    {accept ? accepting.address() : refusing.address(), press});
            }
        });
    }
    std::thread reader([&] {
        while (writing.load()) {
            const auto list = HttpInterface::GetPrinterList();
            if (!list) {
                continue;
            }
            bool whole = list->size() == kRecords;
            for (size_t i = 1; whole && i < kRecords; ++i) {
                whole = (*list)[i]["name"] == (*list)[0]["name"];
            }
            if (!whole) {
                torn = true;
            }
        }
    });
    for (auto& thread : writers) {
        thread.join();
    }
    writing = false;
    reader.join();

    EXPECT_FALSE(torn.load());
    const auto list = HttpInterface::GetPrinterList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), kRecords);
    EXPECT_EQ((*list)[0]["name"], markers.at(HttpInterface::recordedTarget().press));
}
