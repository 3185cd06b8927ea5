// Where a path leads when other users may plant links in the folders on the way: only links of the
// user or root are followed, wherever they stand, and never more than eight of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "common/FolderEntry.h"
#include "support/TestSupport.h"
#include "support/Unprivileged.h"

namespace {

namespace fs = std::filesystem;

// lchown gives the link itself the owner, not its target. A failed ASSERT here returns only from
// this helper.
void link(const fs::path& at, const std::string& target, uid_t owner) {
    fs::create_symlink(target, at);
    ASSERT_EQ(::lchown(at.c_str(), owner, owner), 0);
}

// Compares device and inode, so the opened folder matches however the expected path is spelled;
// stat follows links in that path.
bool sameFolder(const folderentry::Fd& folder, const fs::path& path) {
    struct stat opened {};
    struct stat expected {};
    return ::fstat(folder.get(), &opened) == 0 && ::stat(path.c_str(), &expected) == 0 &&
           opened.st_ino == expected.st_ino && opened.st_dev == expected.st_dev;
}

}  // namespace

TEST(FolderEntry, FollowsLinksOnTheWayOnlyOfTheUserOrRootAndAtMostEight) {
    // Giving a link to another user needs root.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving links to another user needs root";
    }
    constexpr uid_t kRoot = 0;
    const TempDir dir;
    const fs::path real = dir.file("real");
    const fs::path shared = dir.file("shared");
    // A chain of links of root's, each to the next: "chain0" -> "chain1" -> ... -> real.
    const auto chain = [&](int links) {
        for (int i = 0; i < links; ++i) {
            // Each link names the next relatively and the last names real absolutely; chain(2)
            // makes chain0 -> chain1 -> real.
            link(shared / ("chain" + std::to_string(i)),
                 i + 1 < links ? "chain" + std::to_string(i + 1) : real.string(), kRoot);
        }
    };
    const struct {
        const char* what;
        std::function<void()> lay;
        std::string path;
        std::optional<fs::path> folder;  // where the entry is found; nothing for a refusal
        int error;
    } rows[] = {
        {"root's link to a folder on the way", [&] { link(shared / "sub", real, kRoot); },
         "shared/sub/VirtualFile", real, 0},
        {"another user's link to a folder on the way",
         [&] { link(shared / "sub", real, kOtherUser); }, "shared/sub/VirtualFile", std::nullopt,
         EACCES},
        {"root's link whose relative target passes root's link",
         [&] {
             link(shared / "VirtualFile", "sub/VirtualFile", kRoot);
             link(shared / "sub", "../real", kRoot);
         },
         "shared/VirtualFile", real, 0},
        {"root's link whose target passes another user's link",
         [&] {
             // The first link is root's, yet its target passes another user's link, so the whole
             // path is refused.
             link(shared / "VirtualFile", "sub/VirtualFile", kRoot);
             link(shared / "sub", real, kOtherUser);
         },
         "shared/VirtualFile", std::nullopt, EACCES},
        {"another user's link at the last name is the entry itself",
         [&] { link(shared / "VirtualFile", (real / "VirtualFile").string(), kOtherUser); },
         "shared/VirtualFile", shared, 0},
        {"eight links on the way", [&] { chain(8); }, "shared/chain0/VirtualFile", real, 0},
        {"nine links on the way", [&] { chain(9); }, "shared/chain0/VirtualFile", std::nullopt,
         ELOOP},
        {"eight links on the way and one at the last name",
         [&] {
             // Eight links on the way plus "Alias" at the last name make nine in all, so the last
             // name counts toward the limit.
             chain(8);
             link(real / "Alias", "VirtualFile", kRoot);
         },
         "shared/chain0/Alias", std::nullopt, ELOOP},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row starts from fresh empty folders, so links laid by an earlier row cannot affect
        // it.
        fs::remove_all(real);
        fs::remove_all(shared);
        fs::create_directory(real);
        fs::create_directory(shared);
        writeFile(real / "VirtualFile", "settings");
        row.lay();
        // errno is cleared so that the value checked for a refusal is the one locate set.
        errno = 0;
        const auto entry = folderentry::locate((dir.path() / row.path).string());
        if (!row.folder) {
            EXPECT_FALSE(entry);
            EXPECT_EQ(errno, row.error);
            continue;
        }
        ASSERT_TRUE(entry) << std::strerror(errno);
        EXPECT_TRUE(sameFolder(entry->folder, *row.folder));
    }
}
