#pragma once

#include <functional>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

// The text form of one log argument. An absent value prints as "(null)".
class LogValue {
public:
    LogValue(std::nullptr_t) {}
    LogValue(const char* text);
    LogValue(std::string_view text) : text_(text) {}
    LogValue(const std::string& text) : text_(text) {}
    LogValue(const std::optional<std::string>& text) : text_(text) {}
    LogValue(const nlohmann::json& value);
    LogValue(const std::optional<nlohmann::json>& value);

    std::string text() const { return text_.value_or("(null)"); }

private:
    std::optional<std::string> text_;
};

// Writes one diagnostic line: each "%@" of the format is replaced by the next argument's text form.
// Control characters and bytes that are not UTF-8 are written as escapes (\n, \t, \x1b, \x9b),
// so that a line never breaks in two nor drives the terminal that shows it.
// The line goes to standard error as "YYYY-MM-DD HH:MM:SS.mmm name[pid:tid] text", written whole so
// that lines of concurrent threads never interleave.
void Log(std::string_view format, std::initializer_list<LogValue> arguments = {});

// Receives the text of every log line instead of standard error. Tests install one to read what was
// logged; an empty function restores the default.
using LogSink = std::function<void(const std::string& text)>;
void setLogSink(LogSink sink);
