// Another user of the workstation watches the settings folder, and acts in it, while the user's
// save runs: nothing between the start and the end of a save lets them read or change more than
// the saved file lets them, and a save that cannot finish leaves the old file as it was.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>

#include "LoginTestFixture.h"
#include "common/FolderEntry.h"
#include "common/PropertyList.h"
#include "settings/SettingsStore.h"
#include "support/SharedCount.h"
#include "support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Lines = std::vector<std::string>;

// Watches the folder "folder" from the moment it sets "ready" until "stop" is set, and opens each
// new entry for reading the moment it shows. Reports the modes it saw and how many it opened.
UNPRIVILEGED_SCENARIO(OpenEachNewEntry) {
    const std::string folder = argument.at("folder");
    const SharedCount ready(argument.at("ready").get<int>());
    const SharedCount stop(argument.at("stop").get<int>());
    const folderentry::Fd watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    const folderentry::Fd at(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!watch || !at ||
        ::inotify_add_watch(watch.get(), folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) {
        return {{"failed", "cannot watch " + folder}};
    }
    (*ready).store(1);
    std::set<unsigned> modes;
    int seen = 0;
    int opened = 0;
    alignas(inotify_event) char buffer[8192];
    for (bool last = false; !last;) {
        last = (*stop).load() != 0;
        pollfd events{watch.get(), POLLIN, 0};
        ::poll(&events, 1, last ? 0 : 10);
        const ssize_t got = ::read(watch.get(), buffer, sizeof buffer);
        for (ssize_t offset = 0; offset < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->len == 0) {
                continue;
            }
            ++seen;
            struct stat info {};
            const folderentry::Fd file(
                ::openat(at.get(), event->name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
            if (file && ::fstat(file.get(), &info) == 0) {
                ++opened;
                modes.insert(info.st_mode & 07777);
            } else if (::fstatat(at.get(), event->name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
                modes.insert(info.st_mode & 07777);
            }
        }
    }
    return {{"seen", seen}, {"opened", opened}, {"modes", modes}};
}

// Saves "times" times to "settingsFile" without /proc in sight, where a file without a name
// cannot be given one; reports whether /proc was out of sight and how many saves failed.
UNPRIVILEGED_SCENARIO(SaveWithoutProc) {
    const bool withoutProc = ::unshare(CLONE_NEWNS) == 0 &&
                             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                             ::umount2("/proc", MNT_DETACH) == 0 &&
                             ::access("/proc/self/fd", F_OK) != 0;
    const SettingsStore store(argument.at("settingsFile").get<std::string>());
    int failed = 0;
    for (int i = 0; i < argument.at("times").get<int>(); ++i) {
        failed += store.save(LoginSettings::of({{"UserName", "张三"}})).succeeded() ? 0 : 1;
    }
    // The process's end reads /proc again (LeakSanitizer does, in a sanitizer build).
    if (withoutProc) {
        ::mount("proc", "/proc", "proc", 0, nullptr);
    }
    return {{"withoutProc", withoutProc}, {"failed", failed}};
}

// Tries to open the file for reading and for writing.
UNPRIVILEGED_SCENARIO(TryToOpen) {
    const std::string file = argument.at("file");
    const auto can = [&file](int how) {
        const folderentry::Fd opened(::open(file.c_str(), how | O_NOFOLLOW | O_CLOEXEC));
        return static_cast<bool>(opened);
    };
    return {{"read", can(O_RDONLY)}, {"write", can(O_WRONLY)}};
}

// Plants a link at "at" to "linkTo".
UNPRIVILEGED_SCENARIO(PlantALink) {
    return {{"planted", ::symlink(argument.at("linkTo").get<std::string>().c_str(),
                                  argument.at("at").get<std::string>().c_str()) == 0}};
}

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode));
    return text;
}

Lines sortedListing(const fs::path& folder) {
    Lines names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A folder of root's shared by the user (nobody) and another user, both of the sharing group.
struct SharedLayout {
    const char* name;
    mode_t mode;
    gid_t group;
};
constexpr SharedLayout kSharedLayouts[] = {{"sticky folder 1777", 01777, 0},
                                           {"group folder 2775", 02775, kSharingGroup}};

class SaveMoments : public LoginTest {
protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "acting as two users needs root";
        }
        fs::permissions(dir.path(), fs::perms(0755));
        settingsFile = folder / "VirtualFile";
    }

    // A fresh folder of root's with that mode and group.
    void layOut(mode_t mode, gid_t group) const {
        fs::remove_all(folder);
        fs::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), 0, group), 0);
        ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
    }
    void own(const fs::path& path, mode_t mode, uid_t uid, gid_t gid) const {
        ASSERT_EQ(::chown(path.c_str(), uid, gid), 0);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }
    // The user presses Confirm that many times, as nobody of the sharing group.
    json userConfirms(int times, json argument = json::object()) const {
        argument["settingsFile"] = settingsFile.string();
        argument["times"] = times;
        return withoutPrivileges("ConfirmTimes", argument, {kSharingGroup});
    }

    // Runs the saves while the other user, of the sharing group, opens each new entry of the
    // folder the moment it shows; what the watcher reports.
    json watchedWhile(const std::function<void()>& saves) const {
        const SharedCount ready;
        const SharedCount stop;
        const auto watcher = startWithoutPrivileges("OpenEachNewEntry",
                                                    {{"folder", folder.string()},
                                                     {"ready", ready.descriptor()},
                                                     {"stop", stop.descriptor()}},
                                                    {kSharingGroup}, kOtherAccount);
        while ((*ready).load() == 0 && stillRunning(watcher)) {
            std::this_thread::yield();
        }
        saves();
        (*stop).store(1);
        return reportOf(watcher);
    }

    const fs::path folder = dir.file("spool");
};

}  // namespace

TEST_F(SaveMoments, AWatcherNeverSeesMoreThanTheFinalFileAllows) {
    constexpr int kSaves = 150;
    for (const auto& layout : kSharedLayouts) {
        for (const mode_t oldMode : {0600, 0640, 0644}) {
            SCOPED_TRACE(std::string(layout.name) + ", old file " + octal(oldMode));
            layOut(layout.mode, layout.group);
            // The user's own file, in the folder's group where the folder gives one.
            writeFile(settingsFile, xmlPlist({{"vantorix", {{"UserName", "old"}}}}));
            own(settingsFile, oldMode, kNobody, layout.group ? layout.group : kNobodyGroup);
            // The watcher shares the group in the group folder; in the sticky one it is another.
            const bool watcherMayRead =
                (oldMode & 04) != 0 || ((oldMode & 040) != 0 && layout.group == kSharingGroup);

            json saves;
            const auto watched = watchedWhile([&] { saves = userConfirms(kSaves); });
            ASSERT_TRUE(watched.contains("modes")) << watched.dump();
            ASSERT_TRUE(saves.contains("messages")) << saves.dump();
            EXPECT_EQ(saves["messages"], json(std::vector<std::string>(kSaves, "登录成功")));

            EXPECT_GE(watched["seen"].get<int>(), kSaves);
            for (const auto& mode : watched["modes"]) {
                EXPECT_EQ(mode.get<mode_t>() & ~oldMode, 0u) << "seen mode " << mode;
            }
            if (!watcherMayRead) {
                EXPECT_EQ(watched["opened"], 0);
            }
            struct stat info {};
            ASSERT_EQ(::stat(settingsFile.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, oldMode);
            EXPECT_EQ(sortedListing(folder), Lines{"VirtualFile"});
        }
    }
}

TEST_F(SaveMoments, WhereAFileCannotStayNamelessTheNamedTemporaryFileIsTheUsersAloneToo) {
    constexpr int kSaves = 150;
    layOut(01777, 0);
    writeFile(settingsFile, xmlPlist({{"vantorix", {{"UserName", "old"}}}}));
    own(settingsFile, 0600, 0, 0);
    json saves;
    const auto watched = watchedWhile([&] {
        saves = withoutPrivileges("SaveWithoutProc",
                                  {{"settingsFile", settingsFile.string()}, {"times", kSaves}}, {},
                                  {0, 0});
    });
    ASSERT_TRUE(watched.contains("modes")) << watched.dump();
    ASSERT_EQ(saves, (json{{"withoutProc", true}, {"failed", 0}}));
    // Each save shows the watcher its temporary name and then the settings file.
    EXPECT_GE(watched["seen"].get<int>(), 2 * kSaves);
    EXPECT_EQ(watched["opened"], 0);
    for (const auto& mode : watched["modes"]) {
        EXPECT_EQ(mode.get<mode_t>() & ~0600u, 0u) << "seen mode " << mode;
    }
    EXPECT_EQ(sortedListing(folder), Lines{"VirtualFile"});
}

TEST_F(SaveMoments, TheOldGroupBitsGoOnlyToTheOldGroup) {
    // The user's own file in the user's own folder; the user is in the sharing group, not root's.
    const struct {
        const char* what;
        gid_t oldGroup;
        mode_t oldMode;
        gid_t groupAfter;
        mode_t modeAfter;
    } rows[] = {
        {"a group of the user's", kSharingGroup, 0640, kSharingGroup, 0640},
        {"root's group, readable by it", 0, 0640, kNobodyGroup, 0600},
        {"root's group, writable by it", 0, 0664, kNobodyGroup, 0644},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        layOut(0755, 0);
        own(folder, 0755, kNobody, kNobodyGroup);
        writeFile(settingsFile, xmlPlist({{"vantorix", {{"UserName", "old"}}}}));
        own(settingsFile, row.oldMode, kNobody, row.oldGroup);
        ASSERT_EQ(userConfirms(1)["messages"], json::array({"登录成功"}));
        struct stat info {};
        ASSERT_EQ(::stat(settingsFile.c_str(), &info), 0);
        EXPECT_EQ(info.st_gid, row.groupAfter);
        EXPECT_EQ(octal(info.st_mode & 07777), octal(row.modeAfter));
    }
}

TEST_F(SaveMoments, AFoldersDefaultAclNeverWidensTheNewFile) {
    if (std::system("setfacl --version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "setfacl is not installed (scripts/packages-test.txt lists acl)";
    }
    const std::string otherUser = std::to_string(kOtherUser);
    const struct {
        const char* what;
        std::string rule;  // the default ACL set on the folder; empty for none
    } acls[] = {{"no default ACL", ""},
                {"default ACL naming the other user", "u:" + otherUser + ":r"},
                {"default ACL with a full mask", "m::rwx"}};
    for (const auto& layout : kSharedLayouts) {
        for (const auto& acl : acls) {
            for (const mode_t umask : {022, 077}) {
                SCOPED_TRACE(std::string(layout.name) + ", " + acl.what + ", umask " +
                             octal(umask));
                layOut(layout.mode, layout.group);
                if (!acl.rule.empty()) {
                    const std::string command =
                        "setfacl -d -m '" + acl.rule + "' '" + folder.string() + "'";
                    ASSERT_EQ(std::system(command.c_str()), 0) << command;
                }
                const auto saves = userConfirms(1, {{"umask", umask}});
                ASSERT_EQ(saves["messages"], json::array({"登录成功"})) << saves.dump();

                struct stat info {};
                ASSERT_EQ(::stat(settingsFile.c_str(), &info), 0);
                EXPECT_EQ(info.st_mode & 07777, 0666 & ~umask);
                // The other user, in the folder's group and named in one ACL, may read the file
                // only where the umask lets the group and others read, and never write it.
                const auto other = withoutPrivileges("TryToOpen", {{"file", settingsFile.string()}},
                                                     {kSharingGroup}, kOtherAccount);
                EXPECT_EQ(other, (json{{"read", umask == 022}, {"write", false}}));
            }
        }
    }
}

namespace {

// A tmpfs of the given size at the folder, in a mount namespace of this test's process (the
// children it starts share it), removed with its owner.
class SmallDisk {
public:
    SmallDisk(const fs::path& at, const std::string& size) : at_(at) {
        mounted_ = ::unshare(CLONE_NEWNS) == 0 &&
                   ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount("vantorix-test", at.c_str(), "tmpfs", 0,
                           ("mode=0755,size=" + size).c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(at_.c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }

    // Writes a file of root's until the disk is full.
    void fill() const {
        const folderentry::Fd filler(
            ::open((at_ / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        ASSERT_TRUE(filler);
        const std::string block(4096, 'f');
        while (::write(filler.get(), block.data(), block.size()) > 0) {
        }
        ASSERT_EQ(errno, ENOSPC);
    }

private:
    fs::path at_;
    bool mounted_ = false;
};

// The settings of an administrator's preset, which locks the address, and "Note" of that length.
json presetWithNote(size_t noteLength) {
    json settings = {{"ServerIP_Mode", "2"}, {"ServerIp", "192.0.2.10:8080"}};
    if (noteLength > 0) {
        settings["Note"] = std::string(noteLength, 'n');
    }
    return settings;
}

}  // namespace

TEST_F(SaveMoments, AnInPlaceWriteThatCannotFinishLeavesTheOldFileByteForByte) {
    // The user may not make files in root's folder, so the save writes root's 0666 preset in place.
    // A preset just under a page of a small disk grows past it with the user's settings; one with
    // a long note shrinks. "Padding" stands for other programs' keys, which the save keeps.
    const json longer = {{"Padding", std::string(3600, 'p')}, {"vantorix", presetWithNote(0)}};
    const json shorter = {{"vantorix", presetWithNote(3600)}};
    enum Limit { FullDisk, FileSizeLimit };
    const struct {
        const char* what;
        json old;
        Limit limit;
        bool saved;  // the new content is written whole; else the old stays
    } rows[] = {
        {"full disk, longer content", longer, FullDisk, false},
        {"full disk, shorter content", shorter, FullDisk, true},
        {"file size limit just above the old length, longer content", longer, FileSizeLimit, false},
        {"file size limit below the new length, shorter content", shorter, FileSizeLimit, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        layOut(0755, 0);
        std::optional<SmallDisk> disk;
        if (row.limit == FullDisk) {
            disk.emplace(folder, "64k");
            if (!disk->mounted()) {
                GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
            }
        }
        const std::string oldBytes = xmlPlist(row.old);
        ASSERT_LT(oldBytes.size(), 4096u);
        writeFile(settingsFile, oldBytes);
        own(settingsFile, 0666, 0, 0);
        json argument = json::object();
        if (disk) {
            disk->fill();
        } else {
            argument["fileSizeLimit"] = row.old.contains("Padding") ? oldBytes.size() + 16 : 256;
        }

        const auto saves = userConfirms(1, argument);
        ASSERT_TRUE(saves.contains("messages")) << saves.dump();
        EXPECT_EQ(saves["messages"], json::array({row.saved ? "登录成功" : "保存登录设置失败"}));
        const std::string after = readFile(settingsFile);
        if (!row.saved) {
            EXPECT_EQ(after, oldBytes);
        } else {
            EXPECT_LT(after.size(), oldBytes.size());
            EXPECT_EQ(after.substr(after.size() - std::strlen("</plist>\n")), "</plist>\n");
            const auto root = plistfile::readDictionary(settingsFile);
            ASSERT_TRUE(root);
            EXPECT_EQ(root->at("vantorix").at("UserName"), "张三");
        }
        struct stat info {};
        ASSERT_EQ(::stat(settingsFile.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 0u);
        EXPECT_EQ(info.st_mode & 07777, 0666u);
        disk.reset();
    }
}

TEST_F(SaveMoments, AnotherUsersLinkOnTheWayToALinksTargetIsNeverFollowed) {
    // The user's own folder elsewhere, with the user's private settings file.
    const fs::path usersFolder = dir.file("users-folder");
    const std::string usersText = "the user's own file\n";
    for (const auto& layout : kSharedLayouts) {
        SCOPED_TRACE(layout.name);
        layOut(layout.mode, layout.group);
        fs::remove_all(usersFolder);
        fs::create_directory(usersFolder);
        own(usersFolder, 0700, kNobody, kNobodyGroup);
        writeFile(usersFolder / "VirtualFile", usersText);
        own(usersFolder / "VirtualFile", 0600, kNobody, kNobodyGroup);
        // Root points the path at a file in a folder beside it, which the other user then names.
        fs::create_symlink("sub/VirtualFile", settingsFile);
        const auto planted = withoutPrivileges(
            "PlantALink", {{"at", (folder / "sub").string()}, {"linkTo", usersFolder.string()}},
            {kSharingGroup}, kOtherAccount);
        ASSERT_EQ(planted, (json{{"planted", true}}));

        const auto saves = userConfirms(1);
        EXPECT_EQ(saves["messages"], json::array({"保存登录设置失败"})) << saves.dump();
        EXPECT_EQ(sortedListing(usersFolder), Lines{"VirtualFile"});
        EXPECT_EQ(readFile(usersFolder / "VirtualFile"), usersText);
        EXPECT_EQ(fs::status(usersFolder / "VirtualFile").permissions(), fs::perms(0600));
        EXPECT_EQ(sortedListing(folder), (Lines{"VirtualFile", "sub"}));
        EXPECT_EQ(fs::read_symlink(settingsFile), "sub/VirtualFile");
    }
}
