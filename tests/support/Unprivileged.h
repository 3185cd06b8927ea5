#pragma once

#include <sys/types.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

// The unprivileged user that permission tests act as when they run as root; another user, who owns
// files the first may not own; and a group of users who share a folder, such as those who print.
inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNobodyGroup = 65534;
inline constexpr uid_t kOtherUser = 65533;
inline constexpr gid_t kSharingGroup = 65533;

// A user and primary group that a child can act as.
struct Account {
    uid_t uid;
    gid_t gid;
};
inline constexpr Account kNobodyAccount{kNobody, kNobodyGroup};
inline constexpr Account kOtherAccount{kOtherUser, kOtherUser};

// Runs work in a child process on which permission bits bind: as root it first becomes the
// account (nobody unless told), with the supplementary groups given. Returns what the work
// reported, or {"skip": reason} when the child could not become that user, or
// {"failed": how the child ended} when it ended without a report.
nlohmann::json withoutPrivileges(const std::function<nlohmann::json()>& work,
                                 const std::vector<gid_t>& groups = {},
                                 Account account = kNobodyAccount);

// The same in two steps, for work that runs beside the caller's own: the child runs while the
// caller goes on, and reportOf waits for its end. No thread of the caller's waits meanwhile, so
// the caller may start more children.
struct UnprivilegedChild {
    pid_t pid = -1;
    int report = -1;  // the read end of the child's report
};
UnprivilegedChild startWithoutPrivileges(const std::function<nlohmann::json()>& work,
                                         const std::vector<gid_t>& groups = {},
                                         Account account = kNobodyAccount);
nlohmann::json reportOf(UnprivilegedChild child);
