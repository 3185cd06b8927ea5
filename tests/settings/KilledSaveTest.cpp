// A save killed at any moment leaves the settings file as it was before or after that save, never
// anything in between; what it leaves of its own the next save removes once it is stale.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "common/PropertyList.h"
#include "settings/SettingsStore.h"
#include "support/SharedCount.h"
#include "support/TestSupport.h"
#include "support/Unprivileged.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kRounds = 200;

// Saves the two settings in turn, first the new one, until it is killed; exits with 1 at the first
// save that fails.
[[noreturn]] void saveInTurns(const std::string& path, const json& oldSettings,
                              const json& newSettings, std::atomic<int>& saves) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    for (int i = 0; i < 100000; ++i) {
        if (!SettingsStore(path)
                 .save(LoginSettings::of(i % 2 == 0 ? newSettings : oldSettings))
                 .succeeded()) {
            ::_exit(1);
        }
        saves.fetch_add(1);
    }
    ::_exit(0);
}

std::vector<std::string> folderListing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Sets the entry's times back, as if it had been left there that long ago.
void age(const fs::path& path, std::chrono::seconds by) {
    const timespec then{std::time(nullptr) - by.count(), 0};
    const timespec times[2] = {then, then};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

}  // namespace

TEST(KilledSave, LeavesTheOldOrTheNewSettingsAndTheNextSaveWorks) {
    const TempDir dir;
    const std::string path = dir.file("VirtualFile").string();
    const json other = {{"Count", 3}, {"Enabled", true}};
    const json oldSettings = {{"ServerIp", "192.0.2.1"}, {"UserName", "old"}};
    const json newSettings = {{"ServerIP_Mode", "1"},
                              {"AuthMode", "用户名密码"},
                              {"ServerIp", "192.0.2.200:8080"},
                              {"UserName", "新的用户名"},
                              {"PassWord", "b0f29a4882bbf26371531cfc11602631"},
                              {"MAC", "00:0A:FF:10:3C:07"},
                              {"select_printer_name", "刷卡输出"},
                              {"SelectedPrinter", "FLUSHCARD_OUTPUT"}};
    const json oldRoot = {{"OtherTool", other}, {"vantorix", oldSettings}};
    const json newRoot = {{"OtherTool", other}, {"vantorix", newSettings}};
    writeFile(path, xmlPlist(oldRoot));

    // How long one save takes here, so that the kills spread over whole saves.
    const auto started = Clock::now();
    ASSERT_TRUE(SettingsStore(path).save(LoginSettings::of(oldSettings)).succeeded());
    const auto saveTime =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);

    const SharedCount saves;
    // The kill moments are random; the seed is reported so that a failing run can be repeated
    // with KILLED_SAVE_SEED set to it.
    const char* fixedSeed = std::getenv("KILLED_SAVE_SEED");
    const unsigned seed = fixedSeed ? static_cast<unsigned>(std::strtoul(fixedSeed, nullptr, 10))
                                    : std::random_device{}();
    RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE("KILLED_SAVE_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> pause(0, 2 * saveTime.count());
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        (*saves).store(0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            saveInTurns(path, oldSettings, newSettings, *saves);
        }
        // After a first complete save, the kill lands anywhere in one of the next.
        int status = 0;
        pid_t ended = 0;
        const auto limit = Clock::now() + std::chrono::seconds(10);
        while ((*saves).load() == 0 && ended == 0 && Clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            ended = ::waitpid(child, &status, WNOHANG);
        }
        if (ended == 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saving child ended by itself: a save failed";
        const auto root = plistfile::readDictionary(path);
        ASSERT_TRUE(root == oldRoot || root == newRoot) << (root ? root->dump() : "unreadable");
    }

    // A while later, the next save leaves the settings file alone in the folder.
    for (const auto& name : folderListing(dir.path())) {
        age(dir.file(name), std::chrono::minutes(2));
    }
    ASSERT_TRUE(SettingsStore(path).save(LoginSettings::of(newSettings)).succeeded());
    EXPECT_EQ(folderListing(dir.path()), std::vector<std::string>{"VirtualFile"});
}

TEST(KilledSave, ASaveRemovesOnlyTheUsersOwnStaleTemporaryFiles) {
    const TempDir dir;
    const std::string path = dir.file("VirtualFile").string();
    const bool root = ::geteuid() == 0;
    const auto file = [&](const std::string& name) {
        writeFile(dir.file(name), "a save's leftover");
        return true;
    };
    const struct {
        std::string name;
        std::function<bool(const std::string&)> make;  // false: the row cannot be laid out here
        std::chrono::seconds age;
        bool removed;
    } rows[] = {
        {".VirtualFile.00112233445566aa", file, std::chrono::minutes(2), true},
        {".VirtualFile.00112233445566bb", file, std::chrono::seconds(10), false},
        {".VirtualFile.00112233445566cc",
         [&](const std::string& name) {
             return file(name) && root &&
                    ::chown(dir.file(name).c_str(), kOtherUser, kOtherUser) == 0;
         },
         std::chrono::minutes(2), false},
        {".VirtualFile.tmp", file, std::chrono::minutes(2), false},
        {".VirtualFile.00112233445566dd.x", file, std::chrono::minutes(2), false},
        {".Other.00112233445566ee", file, std::chrono::minutes(2), false},
        {".VirtualFile.00112233445566ff",
         [&](const std::string& name) { return fs::create_directory(dir.file(name)); },
         std::chrono::minutes(2), false},
        {".VirtualFile.0011223344556600",
         [&](const std::string& name) {
             fs::create_symlink(dir.file("elsewhere"), dir.file(name));
             return true;
         },
         std::chrono::minutes(2), false},
    };
    std::vector<std::string> kept = {"VirtualFile"};
    for (const auto& row : rows) {
        if (row.make(row.name)) {
            age(dir.file(row.name), row.age);
            if (!row.removed) {
                kept.push_back(row.name);
            }
        } else {
            fs::remove_all(dir.file(row.name));
        }
    }
    std::sort(kept.begin(), kept.end());
    ASSERT_TRUE(SettingsStore(path).save(LoginSettings::of({{"UserName", "张三"}})).succeeded());
    EXPECT_EQ(folderListing(dir.path()), kept);
}
