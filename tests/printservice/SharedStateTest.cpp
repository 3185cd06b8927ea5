// Overlapping authentications share the server address and the printer list; readers must always
// see a whole list, never one being written. Run under ThreadSanitizer in CI.
#include <atomic>
#include <thread>

#include "PrintServiceTest.h"
#include "support/TestServer.h"

namespace {

class SharedState : public PrintServiceTest {};

}  // namespace

TEST_F(SharedState, OverlappingAuthenticationsAndReadersSeeWholeValues) {
    TestServer accepting;
    TestServer refusing;
    accepting.handle([](const httplib::Request& request, httplib::Response& response) {
        // Each accepted reply carries a list whose records all name the requesting MAC's round.
        const std::string round = request.get_param_value("mac");
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < 3; ++i) {
            list.push_back({{"id", i}, {"name", round}});
        }
        response.set_content(nlohmann::json{{"code", "01"}, {"directDeviceList", list}}.dump(),
                             "application/json");
    });
    refusing.reply(200, R"({"code":"02","err":"no"})");

    std::atomic<bool> torn{false};
    std::atomic<bool> writing{true};
    std::vector<std::thread> threads;
    for (int writer = 0; writer < 4; ++writer) {
        threads.emplace_back([&, writer] {
            for (int round = 0; round < 10; ++round) {
                const bool accept = (writer + round) % 2 == 0;
                HttpInterface::SetServerIp(accept ? accepting.address() : refusing.address());
                HttpInterface::ClientAuthenticationToServerByMac();
            }
        });
    }
    std::thread reader([&] {
        while (writing.load()) {
            const auto list = HttpInterface::GetPrinterList();
            if (list && (list->size() != 3 || (*list)[0]["name"] != (*list)[2]["name"])) {
                torn = true;
            }
        }
    });
    for (auto& thread : threads) {
        thread.join();
    }
    writing = false;
    reader.join();
    EXPECT_FALSE(torn.load());
    const auto list = HttpInterface::GetPrinterList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 3u);
}
