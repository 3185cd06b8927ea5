#pragma once

#include <functional>
#include <string>

// How work in a child process of its own ended, and what it reported.
struct ChildReport {
    enum Kind { Ran, Skipped, Failed } kind;
    std::string text;  // what the work reported, or why it was skipped or failed
};

// Runs `work` in a forked child that first moves into new namespaces (`namespaces`, CLONE_NEW*
// flags), so that what the work changes there - interfaces, routes, mounts - never reaches the
// machine. A new mount namespace is made private first, so that no mount in it propagates back.
// The report comes back through a pipe; Skipped when the namespaces cannot be made (needs root).
ChildReport runInNewNamespaces(int namespaces, const std::function<ChildReport()>& work);
