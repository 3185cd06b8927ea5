/*
 * Decides one GET request from its path and query. The name after the fixed prefix selects a
 * check: user and password, domain, or MAC, which the IP request shares. The refuse flag replaces
 * the check's decision but never turns an unknown path into a refusal. Accepted requests get the
 * configured printers, refused ones the reason.
 */
#include "demo-server/DemoHandler.h"

#include <algorithm>
#include <optional>

namespace {

// Each request's decision: empty when accepted, otherwise the reason given in "err".
using Decision = std::optional<std::string>;

std::string valueOf(const DemoQuery& query, const std::string& key) {
    const auto found = query.find(key);
    // A missing key reads as empty text, so an absent parameter compares like an empty one.
    return found == query.end() ? std::string() : found->second;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Only A to Z are folded; every other byte, UTF-8 included, must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    // Length counts too, so "CORP" and "CORPX" differ.
    return std::ranges::equal(a, b, {}, lower, lower);
}

Decision byUserAndPassword(const DemoAccounts& data, const DemoQuery& query) {
    const DemoAccount given{valueOf(query, "username"), valueOf(query, "pwd")};
    // User and password must both match the same account, exactly and with case.
    if (std::ranges::find(data.accounts, given) != data.accounts.end()) {
        return std::nullopt;
    }
    return "用户名或密码错误";
}

Decision byDomain(const DemoAccounts& data, const DemoQuery& query) {
    const std::string domain = valueOf(query, "domain");
    const auto accepted = [&](const std::string& known) {
        return equalIgnoringAsciiCase(known, domain);
    };
    if (std::ranges::any_of(data.domains, accepted)) {
        return std::nullopt;
    }
    return "域名未被接受";
}

Decision byMac(const DemoAccounts& data, const DemoQuery& query) {
    const std::string mac = valueOf(query, "mac");
    const auto accepted = [&](const std::string& known) {
        return known == "*" || equalIgnoringAsciiCase(known, mac);
    };
    // An empty list accepts any MAC, and so does a "*" anywhere in the list.
    if (data.macAddresses.empty() || std::ranges::any_of(data.macAddresses, accepted)) {
        return std::nullopt;
    }
    return "MAC地址未登记";
}

}  // namespace

DemoReply handleDemoRequest(const DemoAccounts& data, bool refuseAll, std::string_view path,
                            const DemoQuery& query) {
    Decision (*decide)(const DemoAccounts&, const DemoQuery&) = nullptr;
    // A path without the prefix leaves name empty, which falls through to 404. Names compare with
    // case, so "authbymac" also gets 404.
    const std::string_view name =
        path.starts_with(kDemoPathPrefix) ? path.substr(kDemoPathPrefix.size()) : "";
    if (name == "authbyuserpwd") {
        decide = byUserAndPassword;
    } else if (name == "authByDomainUser") {
        decide = byDomain;
    } else if (name == "authByMac" || name == "authByIP") {
        decide = byMac;
    } else {
        return {404, {{"err", "not found"}}};
    }
    // When refuseAll is set, the check is not run at all.
    const Decision refusal = refuseAll ? Decision("服务器拒绝所有请求") : decide(data, query);
    if (refusal) {
        return {200, {{"code", "02"}, {"err", *refusal}}};
    }
    return {200, {{"code", "01"}, {"directDeviceList", data.printers}}};
}
