// The settings folder is shared by every user of the workstation and by other programs: whatever
// they leave at the path (files of other users, damaged files, pipes), a login goes on, and the
// settings file is either left as it was or replaced whole.
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "LoginTestFixture.h"
#include "common/PropertyList.h"
#include "login/UiViewController.h"
#include "printservice/HttpInterface.h"
#include "support/HostilePropertyLists.h"
#include "support/SharedCount.h"
#include "support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Another tool's key beside the old settings: a save must keep OtherTool and replace UserName, as
// expectReplacedWhole checks.
const nlohmann::json kOldRoot = {{"OtherTool", {{"Count", 3}}},
                                 {"vantorix", {{"UserName", "old"}}}};
// The exact log GetLocalData gives when it finds no readable file; tests compare the whole log to
// it.
const Lines kNoFile = {"GetLocaldata", "read data = (null)", "read file fail"};

class SharedSettingsFolder : public LoginTest {
protected:
    SharedSettingsFolder() : controller(controls, services()) {
        // A no-op exit handler, so a successful login does not end the test process.
        controller.setExitHandlerForTesting([](int) {});
        controls[TextOutlet::ServerIP].text = "192.0.2.10";
        controls[TextOutlet::UserName].text = "张三";
        // Without a mode, Confirm goes straight from the press to the save.
        controls[ListOutlet::AuthModeSelect].selected = -1;
    }

    // Presses Confirm and reports what the user then sees and why a save failed.
    nlohmann::json confirm() {
        // Cleared so the failures gathered below come only from this press.
        log.clear();
        // A window takes no press after a saved login: each press is that of a window of its own.
        UiViewController pressed(controls, services());
        pressed.setExitHandlerForTesting([](int) {});
        pressed.ConfirmButton();
        // False when the controller's tasks have not ended within 20000.
        const bool finished = tasksEnded(pressed, 20000);
        nlohmann::json failures = nlohmann::json::array();
        for (const auto& line : log.lines()) {
            // rfind at position 0 is a starts-with test.
            if (line.rfind("save settings fail = ", 0) == 0) {
                failures.push_back(line);
            }
        }
        // A json report, so the same result can come back from a child run through
        // UNPRIVILEGED_SCENARIO.
        return {{"finished", finished},
                {"message", controls[TextOutlet::AuthMessageDisplay].text},
                {"failures", failures}};
    }

    // Presses Confirm that many times and reports the messages the user saw.
    nlohmann::json confirmTimes(int times) {
        nlohmann::json messages = nlohmann::json::array();
        for (int i = 0; i < times; ++i) {
            messages.push_back(confirm()["message"]);
        }
        return {{"messages", messages}};
    }

    UiViewController controller;
};

// The fixture in a child started to act as the user, with its umask (022 unless "umask" names
// another) and any file size limit "fileSizeLimit", saving to the given file.
class TheUsersWindow : public SharedSettingsFolder {
public:
    explicit TheUsersWindow(const nlohmann::json& argument) {
        ::umask(static_cast<mode_t>(argument.value("umask", 022)));
        if (argument.contains("fileSizeLimit")) {
            const rlim_t limit = argument["fileSizeLimit"].get<rlim_t>();
            // Soft and hard limit alike, so the child cannot raise it back.
            const rlimit fileSize{limit, limit};
            EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &fileSize), 0);
        }
        // Replaces the path the base fixture chose, since the child must save where the parent
        // laid the files out.
        settingsFile = argument.at("settingsFile").get<std::string>();
    }
    // testing::Test declares TestBody pure virtual; this one is empty because the object is built
    // only to call confirm or confirmTimes.
    void TestBody() override {}
    using SharedSettingsFolder::confirm;
    using SharedSettingsFolder::confirmTimes;
};

// Runs in a child as the unprivileged user; the json returned is the report the parent receives.
UNPRIVILEGED_SCENARIO(ConfirmOnce) {
    return TheUsersWindow(argument).confirm();
}

UNPRIVILEGED_SCENARIO(ConfirmTimes) {
    return TheUsersWindow(argument).confirmTimes(argument.at("times").get<int>());
}

// Whether the file holds the settings of the save above, whole, with the other program's key.
void expectReplacedWhole(const fs::path& file) {
    const std::string text = readFile(file);
    // find gives the first closing tag, so equality means the only one ends the file with one
    // newline: no bytes of a longer old file follow it.
    EXPECT_EQ(text.find("</plist>"), text.size() - std::strlen("</plist>\n")) << text;
    const auto root = plistfile::readDictionary(file);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->at("OtherTool"), kOldRoot.at("OtherTool"));
    EXPECT_EQ(root->at("vantorix").at("UserName"), "张三");
}

Lines folderListing(const fs::path& folder) {
    Lines names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

}  // namespace

// Each row lays out owners and modes of folder and file, runs one Confirm as nobody in a child,
// then checks the message, the failure count, and the file's mode, owner and content.
TEST_F(SharedSettingsFolder, EachWayOfSharingTheFolderSavesWholeOrShowsTheFailure) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "laying out files of other users needs root";
    }
    constexpr uid_t kRoot = 0;
    // Replaced: a new file owned by the user; InPlace: the same file, owner and group kept,
    // holding the new settings; Failed: the old bytes kept and one failure line.
    enum Outcome { Replaced, InPlace, Failed };
    // The user is nobody, with umask 022, a member of the sharing group. A replaced file keeps the
    // old mode only when the old file was the user's or root's; else it has the user's default.
    const struct {
        const char* layout;
        bool folderExists;
        mode_t folderMode;
        uid_t folderOwner;
        gid_t folderGroup;
        mode_t fileMode;
        uid_t fileOwner;
        gid_t fileGroup;
        Outcome outcome;
        // Mode expected on the file after the press, in every outcome.
        mode_t modeAfter;
    } rows[] = {
        {"group folder 2775, group-writable file of another user", true, 02775, kRoot,
         kSharingGroup, 0664, kOtherUser, kSharingGroup, Replaced, 0644},
        {"group folder 2775, file of another user 0644", true, 02775, kRoot, kSharingGroup, 0644,
         kOtherUser, kSharingGroup, Replaced, 0644},
        {"sticky folder 1777, file of another user 0666", true, 01777, kRoot, kRoot, 0666,
         kOtherUser, kOtherUser, Failed, 0666},
        {"sticky folder 1777, group-writable file of another user", true, 01777, kRoot, kRoot, 0664,
         kOtherUser, kSharingGroup, Failed, 0664},
        {"sticky folder 1777, file of another user 0644", true, 01777, kRoot, kRoot, 0644,
         kOtherUser, kOtherUser, Failed, 0644},
        {"sticky folder 1777, root's file 0666", true, 01777, kRoot, kRoot, 0666, kRoot, kRoot,
         InPlace, 0666},
        {"own folder 0755, own file", true, 0755, kNobody, kNobodyGroup, 0644, kNobody,
         kNobodyGroup, Replaced, 0644},
        {"own folder 0755, own private file", true, 0755, kNobody, kNobodyGroup, 0600, kNobody,
         kNobodyGroup, Replaced, 0600},
        {"own folder not writable 0555, own file", true, 0555, kNobody, kNobodyGroup, 0644, kNobody,
         kNobodyGroup, InPlace, 0644},
        {"own folder 0755, read-only own file", true, 0755, kNobody, kNobodyGroup, 0444, kNobody,
         kNobodyGroup, Replaced, 0444},
        {"own folder not writable 0555, read-only own file", true, 0555, kNobody, kNobodyGroup,
         0444, kNobody, kNobodyGroup, Failed, 0444},
        {"root's folder 0755, root's file", true, 0755, kRoot, kRoot, 0644, kRoot, kRoot, Failed,
         0644},
        {"missing folder", false, 0, 0, 0, 0, 0, 0, Failed, 0},
    };
    // Opens the test folder to others so the unprivileged child can reach spool inside it.
    fs::permissions(dir.path(), fs::perms(0755));
    const fs::path folder = dir.file("spool");
    const fs::path file = folder / "VirtualFile";
    settingsFile = file;
    const std::string old = xmlPlist(kOldRoot);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.layout);
        // Each row starts without the folder, which the missing-folder row relies on.
        fs::remove_all(folder);
        if (row.folderExists) {
            fs::create_directory(folder);
            writeFile(file, old);
            // Owners first: a change of owner clears the set-group-id bit.
            ASSERT_EQ(::chown(folder.c_str(), row.folderOwner, row.folderGroup), 0);
            ASSERT_EQ(::chown(file.c_str(), row.fileOwner, row.fileGroup), 0);
            // Modes after owners, per the comment above, so the 2775 rows keep their set-group-id
            // bit.
            ASSERT_EQ(::chmod(folder.c_str(), row.folderMode), 0);
            ASSERT_EQ(::chmod(file.c_str(), row.fileMode), 0);
        }

        // ConfirmOnce runs in a child as nobody, with kSharingGroup as an extra group.
        const auto report =
            withoutPrivileges("ConfirmOnce", {{"settingsFile", file.string()}}, {kSharingGroup});
        // A report without finished, as from a child that did not complete, counts as false.
        ASSERT_EQ(report.value("finished", false), true) << report.dump();
        // InPlace counts as saved: both show the success message and log no failure.
        const bool saved = row.outcome != Failed;
        EXPECT_EQ(report["message"], saved ? "登录成功" : "保存登录设置失败");
        EXPECT_EQ(report["failures"].size(), saved ? 0u : 1u) << report.dump();
        if (!row.folderExists) {
            // The save must not create a missing folder.
            EXPECT_FALSE(fs::exists(folder));
            continue;
        }
        struct stat info {};
        // lstat, so a link left at the path would show as a link and fail S_ISREG.
        ASSERT_EQ(::lstat(file.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        // 07777 keeps permission, set-id and sticky bits. Example: the own folder 0755 with own
        // private file 0600 is Replaced yet stays 0600, while another user's 0664 file in the 2775
        // folder is Replaced by one of mode 0644.
        EXPECT_EQ(info.st_mode & 07777, row.modeAfter);
        if (row.outcome == Replaced) {
            expectReplacedWhole(file);
            EXPECT_EQ(info.st_uid, kNobody);
            // A new file in a set-group-id folder takes the folder's group, so the group's other
            // users can replace it after this one.
            EXPECT_EQ(info.st_gid, (row.folderMode & S_ISGID) ? row.folderGroup : kNobodyGroup);
        } else if (row.outcome == InPlace) {
            expectReplacedWhole(file);
            EXPECT_EQ(info.st_uid, row.fileOwner);
            EXPECT_EQ(info.st_gid, row.fileGroup);
        } else {
            // Failed leaves the old bytes exactly and the owner untouched.
            EXPECT_EQ(readFile(file), old);
            EXPECT_EQ(info.st_uid, row.fileOwner);
        }
        // No temporary file is left behind.
        EXPECT_EQ(folderListing(folder), Lines{"VirtualFile"});
    }
}

// Each damaged file holds very deep nesting, shared values that multiply when expanded, or a NUL
// in a text or key; the press must still succeed and leave a file holding only the new settings.
TEST_F(SharedSettingsFolder, ADamagedFileIsReplacedByTheSaveInsteadOfStoppingIt) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"XML nested 50,000 deep under another key", nestedXmlArrays(50000, "OtherTool")},
        {"XML nested 50,000 deep under the settings", nestedXmlArrays(50000, "vantorix")},
        {"binary nested 100,000 deep", nestedBinaryArrays(100000, "OtherTool")},
        {"binary shared values that multiply", readFile(fixture("plist-shared-blowup.plist"))},
        {"text holding U+0000", readFile(fixture("plist-nul-in-text.plist"))},
        {"key holding U+0000", readFile(fixture("plist-nul-in-key.plist"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(settingsFile, c.bytes);
        const auto report = confirm();
        ASSERT_EQ(report["finished"], true);
        EXPECT_EQ(report["message"], "登录成功");
        const auto root = plistfile::readDictionary(settingsFile);
        ASSERT_TRUE(root);
        // Size 1: nothing of the damaged file is kept, not even OtherTool, unlike the readable
        // file expectReplacedWhole checks.
        EXPECT_EQ(root->size(), 1u);
        EXPECT_EQ(root->at("vantorix").at("UserName"), "张三");
    }
}

TEST_F(SharedSettingsFolder, APipeSocketDeviceOrFolderAtEitherPathReadsAsNoFileAndIsNeverWritten) {
    // A socket is made by binding one to the path; each stays bound while the test runs.
    std::vector<int> sockets;
    // Binding an AF_UNIX socket to the path is what creates the socket entry there.
    const auto makeSocket = [&sockets](const fs::path& path) {
        const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(listener, 0);
        // Kept before bind, so the descriptor is closed at the end even when bind fails.
        sockets.push_back(listener);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // At most sun_path size minus one bytes are copied into a zeroed address, so the path
        // stays terminated.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    };
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        fs::file_type type;
    } kinds[] = {
        {"named pipe", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0); },
         fs::file_type::fifo},
        {"socket", makeSocket, fs::file_type::socket},
        {"link to a device", [](const fs::path& path) { fs::create_symlink("/dev/null", path); },
         fs::file_type::character},
        {"folder", [](const fs::path& path) { fs::create_directory(path); },
         fs::file_type::directory},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        // remove_all, since the previous kind may be a folder.
        fs::remove_all(settingsFile);
        fs::remove_all(endpointMapPath());
        // The same kind is made at both the settings file and the endpoint map path.
        kind.make(settingsFile);
        kind.make(endpointMapPath());
        // With no regular file at the map path, the URL is the built-in default.
        EXPECT_EQ(services().client.GetUrlFromLocal("authByIP"), "/vantorix/printservice/authByIP");

        log.clear();
        controller.GetLocalData();
        // GetLocalData logs the same three lines as with no file at all.
        EXPECT_EQ(log.lines(), kNoFile);

        const auto report = confirm();
        ASSERT_EQ(report["finished"], true);
        EXPECT_EQ(report["message"], "保存登录设置失败");
        // Exactly one failure, naming the non-regular file.
        EXPECT_EQ(report["failures"],
                  nlohmann::json::array(
                      {"save settings fail = the settings file is not a regular file"}));
        // The entry keeps its kind: nothing was written or swapped in over it.
        EXPECT_EQ(fs::status(settingsFile).type(), kind.type);
    }
    // Closed only now: the descriptors outlive the rounds, while remove_all clears the socket
    // entries between them.
    for (const int fd : sockets) {
        ::close(fd);
    }
}

TEST_F(SharedSettingsFolder, ALinkIsFollowedOnlyWhenItBelongsToTheUserOrRoot) {
    const fs::path target = dir.file("settings-elsewhere");
    const fs::path mapTarget = dir.file("map-elsewhere");
    const struct {
        const char* owner;
        uid_t uid;
        bool followed;
    } rows[] = {
        {"the user", ::geteuid(), true}, {"root", 0, true}, {"another user", kOtherUser, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.owner);
        if (row.uid != ::geteuid() && ::geteuid() != 0) {
            continue;  // only root can give a link to someone else
        }
        // remove, not remove_all, drops the link itself and leaves its target.
        fs::remove(settingsFile);
        fs::remove(endpointMapPath());
        writeFile(target, xmlPlist(kOldRoot));
        writeFile(mapTarget, xmlPlist({{"authByIP", "/alt/ip"}}));
        fs::create_symlink(target, settingsFile);
        fs::create_symlink(mapTarget, endpointMapPath());
        // lchown changes the link's own owner, not the target's, which is what the rule checks.
        ASSERT_EQ(::lchown(settingsFile.c_str(), row.uid, row.uid), 0);
        ASSERT_EQ(::lchown(endpointMapPath().c_str(), row.uid, row.uid), 0);

        // The endpoint map link obeys the same rule: /alt/ip only when followed.
        EXPECT_EQ(services().client.GetUrlFromLocal("authByIP"),
                  row.followed ? "/alt/ip" : "/vantorix/printservice/authByIP");
        // Cleared so the check below shows only what GetLocalData filled in.
        controls[TextOutlet::UserName].text.clear();
        log.clear();
        controller.GetLocalData();
        // old is the UserName in kOldRoot, read through the link.
        EXPECT_EQ(controls[TextOutlet::UserName].text, row.followed ? "old" : "");
        if (!row.followed) {
            EXPECT_EQ(log.lines(), kNoFile);
        }

        controls[TextOutlet::UserName].text = "张三";
        const auto report = confirm();
        EXPECT_EQ(report["message"], "登录成功");
        // A link of another user is replaced by the settings file, never written through.
        EXPECT_EQ(fs::is_symlink(settingsFile), row.followed);
        if (row.followed) {
            expectReplacedWhole(target);
        } else {
            // What the link pointed at was never read, so none of it is kept.
            EXPECT_EQ(readFile(target), xmlPlist(kOldRoot));
            const auto root = plistfile::readDictionary(settingsFile);
            ASSERT_TRUE(root);
            EXPECT_EQ(*root, (nlohmann::json{{"vantorix", *savedSettings()}}));
            EXPECT_EQ(root->at("vantorix").at("UserName"), "张三");
        }
    }
}

namespace {

// Puts the entry at path by renaming a fresh one over it, as someone who may replace it would.
bool swapIn(const fs::path& path, const std::function<int(const char*)>& make) {
    // A fixed name in the same folder, so the rename stays within one file system; unlink first
    // since symlink and link fail when the name already exists.
    const fs::path fresh = path.parent_path() / ".planted";
    ::unlink(fresh.c_str());
    // rename replaces the entry at path in one step; false if making or renaming failed, which the
    // caller ignores.
    return make(fresh.c_str()) == 0 && ::rename(fresh.c_str(), path.c_str()) == 0;
}

// Puts at the path what the argument names: a link to "linkTo", a second name of "secondNameOf",
// a file of "text" that anyone may write, or else a named pipe.
UNPRIVILEGED_SCENARIO(PlantAtThePath) {
    const std::string at = argument.at("at");
    // Stays false on any failed call, and the parent asserts it true.
    bool planted = false;
    if (argument.contains("linkTo")) {
        // symlink does not need its target to exist, which the missing-path plant uses.
        planted = ::symlink(argument["linkTo"].get<std::string>().c_str(), at.c_str()) == 0;
    } else if (argument.contains("secondNameOf")) {
        planted = ::link(argument["secondNameOf"].get<std::string>().c_str(), at.c_str()) == 0;
    } else if (argument.contains("text")) {
        writeFile(at, argument["text"].get<std::string>());
        // An explicit chmod gives 0666 whatever the child's umask left.
        planted = ::chmod(at.c_str(), 0666) == 0;
    } else {
        planted = ::mkfifo(at.c_str(), 0666) == 0;
    }
    return {{"planted", planted}};
}

// Swaps a link to "victimFile" and a second name of "attackerFile" in and out of "file" until the
// count "stop" is set, counting the rounds in "swaps".
UNPRIVILEGED_SCENARIO(SwapUntilStopped) {
    const fs::path file = argument.at("file").get<std::string>();
    const std::string victimFile = argument.at("victimFile");
    const std::string attackerFile = argument.at("attackerFile");
    // Counts shared with the parent through descriptors passed in the argument.
    const SharedCount stop(argument.at("stop").get<int>());
    const SharedCount swaps(argument.at("swaps").get<int>());
    // Runs until the parent stores 1 in stop.
    while ((*stop).load() == 0) {
        swapIn(file, [&](const char* fresh) { return ::symlink(victimFile.c_str(), fresh); });
        // Each round puts a link to victimFile and then a second name of the other file at the
        // path, so saves meet either.
        swapIn(file, [&](const char* fresh) { return ::link(attackerFile.c_str(), fresh); });
        (*swaps).fetch_add(1);
    }
    ::unlink((file.parent_path() / ".planted").c_str());
    return {{"swapped", (*swaps).load()}};
}

}  // namespace

// Plants each thing at the settings path as another user, in each folder layout, then lets root or
// nobody press Confirm: 6 things by 2 layouts by 2 users, 24 rounds.
TEST_F(SharedSettingsFolder, WhatAnotherUserPlantsAtThePathIsReplacedOrRefusedNeverWrittenThrough) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "acting as two users needs root";
    }
    fs::permissions(dir.path(), fs::perms(0755));
    const fs::path folder = dir.file("spool");
    const fs::path file = folder / "VirtualFile";
    const fs::path victimFile = dir.file("victim-file");
    const fs::path attackerFile = dir.file("attacker-file");
    const fs::path missing = dir.file("missing");
    settingsFile = file;
    const std::string victimText = "the victim's own file\n";
    const std::string attackerText =
        xmlPlist({{"Attacker", "kept"}, {"vantorix", {{"ServerIp", "attacker.example"}}}});

    const SharedCount stop;
    const SharedCount swaps;
    const struct {
        const char* thing;
        nlohmann::json plant;  // what the attacker plants; nothing for the swapping
        bool replaceable;      // by a user whom the folder lets replace it
    } things[] = {
        {"link to the victim's file", {{"linkTo", victimFile.string()}}, true},
        {"link to a missing path", {{"linkTo", missing.string()}}, true},
        {"second name of the attacker's own file", {{"secondNameOf", attackerFile.string()}}, true},
        {"attacker's file 0666", {{"text", attackerText}}, true},
        {"named pipe", nlohmann::json::object(), false},
        {"link and second name swapped in and out while the victim saves", nullptr, true},
    };
    const struct {
        const char* layout;
        mode_t mode;
        gid_t group;
    } layouts[] = {{"sticky folder 1777", 01777, 0}, {"group folder 2775", 02775, kSharingGroup}};
    const struct {
        const char* who;
        bool root;
        Account account;
    } victims[] = {{"root", true, {0, 0}}, {"nobody", false, kNobodyAccount}};
    // Root's presses run in this process, so its umask is set to 022 like the children's for the
    // 0644 check below, and restored after the loop.
    const mode_t rootUmask = ::umask(022);

    for (const auto& thing : things) {
        for (const auto& layout : layouts) {
            for (const auto& victim : victims) {
                SCOPED_TRACE(std::string(thing.thing) + ", " + layout.layout + ", victim " +
                             victim.who);
                fs::remove_all(folder);
                fs::remove(missing);
                fs::create_directory(folder);
                ASSERT_EQ(::chown(folder.c_str(), 0, layout.group), 0);
                ASSERT_EQ(::chmod(folder.c_str(), layout.mode), 0);
                writeFile(victimFile, victimText);
                // The saving user's own 0600 file; its text and mode are checked after the round.
                ASSERT_EQ(::chown(victimFile.c_str(), victim.account.uid, victim.account.gid), 0);
                ASSERT_EQ(::chmod(victimFile.c_str(), 0600), 0);
                writeFile(attackerFile, attackerText);
                ASSERT_EQ(::chown(attackerFile.c_str(), kOtherUser, kOtherUser), 0);
                ASSERT_EQ(::chmod(attackerFile.c_str(), 0644), 0);
                // Listing taken before any plant, so a file made beside the folder shows as a
                // difference.
                const auto outside = folderListing(dir.path());

                // Root presses in this process, nobody in a child with the sharing group; both
                // yield a report with messages.
                const auto victimConfirms = [&](int times) {
                    return victim.root ? confirmTimes(times)
                                       : withoutPrivileges(
                                             "ConfirmTimes",
                                             {{"settingsFile", file.string()}, {"times", times}},
                                             {kSharingGroup});
                };
                nlohmann::json report;
                if (!thing.plant.is_null()) {
                    nlohmann::json plant = thing.plant;
                    plant["at"] = file.string();
                    const auto planted =
                        withoutPrivileges("PlantAtThePath", plant, {kSharingGroup}, kOtherAccount);
                    // The plant must have succeeded, or the round would check nothing.
                    ASSERT_EQ(planted, (nlohmann::json{{"planted", true}}));
                    report = victimConfirms(1);
                } else {
                    (*stop).store(0);
                    (*swaps).store(0);
                    const auto attacker =
                        startWithoutPrivileges("SwapUntilStopped",
                                               {{"file", file.string()},
                                                {"victimFile", victimFile.string()},
                                                {"attackerFile", attackerFile.string()},
                                                {"stop", stop.descriptor()},
                                                {"swaps", swaps.descriptor()}},
                                               {kSharingGroup}, kOtherAccount);
                    // The saves begin once the swapping has (or the attacker could not start).
                    while ((*swaps).load() == 0 && stillRunning(attacker)) {
                        std::this_thread::yield();
                    }
                    // Twenty presses while names keep changing at the path.
                    report = victimConfirms(20);
                    (*stop).store(1);
                    const auto swapped = reportOf(attacker);
                    ASSERT_TRUE(swapped.contains("swapped")) << swapped.dump();
                }
                ASSERT_TRUE(report.contains("messages")) << report.dump();

                // Whatever was planted, nothing it points at or shares was written.
                EXPECT_EQ(readFile(victimFile), victimText);
                EXPECT_EQ(fs::status(victimFile).permissions(), fs::perms(0600));
                EXPECT_EQ(readFile(attackerFile), attackerText);
                EXPECT_FALSE(fs::exists(fs::symlink_status(missing)));
                EXPECT_EQ(folderListing(dir.path()), outside);
                // Inside the folder only the settings file and the fresh name of a swap may
                // remain.
                for (const auto& name : folderListing(folder)) {
                    EXPECT_TRUE(name == "VirtualFile" || name == ".planted") << name;
                }
                if (thing.plant.is_null()) {
                    // With the path changing under it, each press may succeed or fail, but must
                    // show one of the two messages.
                    for (const auto& message : report["messages"]) {
                        EXPECT_TRUE(message == "登录成功" || message == "保存登录设置失败")
                            << message;
                    }
                    continue;
                }
                // Saved when the thing may be replaced and the saver is root or the folder is not
                // sticky. Example: nobody in the 1777 folder with a link planted fails, nobody in
                // the 2775 folder succeeds, and a named pipe always fails.
                const bool saved =
                    thing.replaceable && (victim.root || (layout.mode & S_ISVTX) == 0);
                EXPECT_EQ(report["messages"][0], saved ? "登录成功" : "保存登录设置失败");
                if (saved) {
                    struct stat info {};
                    ASSERT_EQ(::lstat(file.c_str(), &info), 0);
                    EXPECT_TRUE(S_ISREG(info.st_mode));
                    // Owned by the saver, not by the user who planted the entry.
                    EXPECT_EQ(info.st_uid, victim.account.uid);
                    // One link: the file is a new inode, not the other user's file under a second
                    // name.
                    EXPECT_EQ(info.st_nlink, 1u);
                    // Not group- or world-writable, whatever the planted file's mode.
                    EXPECT_EQ(info.st_mode & 07777, 0644u);
                    const auto root = plistfile::readDictionary(file);
                    ASSERT_TRUE(root);
                    EXPECT_EQ(root->at("vantorix").at("UserName"), "张三");
                }
            }
        }
    }
    ::umask(rootUmask);
}
