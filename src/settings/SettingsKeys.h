#pragma once

// The key string of the stored password's cipher; changing it makes saved passwords unreadable.
inline constexpr const char* kPasswordKey = "RjevhhXkmilkzg";

// The settings file: a property list whose top-level key "vantorix" holds the settings dictionary.
namespace settingskeys {

inline constexpr const char* kRoot = "vantorix";
inline constexpr const char* kServerIPMode = "ServerIP_Mode";
inline constexpr const char* kServerIp = "ServerIp";
inline constexpr const char* kUserName = "UserName";
inline constexpr const char* kPassWord = "PassWord";
inline constexpr const char* kAuthMode = "AuthMode";
inline constexpr const char* kMac = "MAC";
inline constexpr const char* kDomainName = "DomainName";
inline constexpr const char* kDomainUser = "DomainUser";
inline constexpr const char* kSelectPrinterName = "select_printer_name";
inline constexpr const char* kSelectedPrinter = "SelectedPrinter";
inline constexpr const char* kCardSwipeId = "FLUSHCARD_OUTPUT";

}  // namespace settingskeys

// The fixed printer entry for card-swipe output: the first item of SelectPrinter, and the printer
// name a save stores for it (with settingskeys::kCardSwipeId as its id).
inline constexpr const char* kCardSwipeEntry = "刷卡输出";
