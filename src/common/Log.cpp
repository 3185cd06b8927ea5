#include "common/Log.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "common/SharedValue.h"

namespace {

SharedValue<LogSink> sink;

// The length of the valid UTF-8 sequence at the start of text (overlong forms, surrogates and
// code points past U+10FFFF are not valid), or 0.
size_t utf8Length(std::string_view text) {
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 0 || text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

void appendEscape(std::string& out, unsigned value) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kHexDigits[(value >> 4) & 0xF];
    out += kHexDigits[value & 0xF];
}

// A line holds exactly one record and nothing in it drives a terminal: control characters (C0,
// DEL, C1) that values from servers, files or typing bring in are written as escapes such as \n,
// \t and \x1b, and so are bytes that are not UTF-8.
std::string terminalSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            const size_t length = utf8Length(text.substr(i));
            // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
            const bool c1 =
                length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
            if (length == 0 || c1) {
                appendEscape(out, length == 0 ? byte : static_cast<unsigned char>(text[i + 1]));
                i += length == 0 ? 1 : length;
            } else {
                out.append(text, i, length);
                i += length;
            }
            continue;
        }
        if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            appendEscape(out, byte);
        } else {
            out += static_cast<char>(byte);
        }
        ++i;
    }
    return out;
}

std::string prefix() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    char head[128];
    std::snprintf(head, sizeof head, "%s.%03lld %s[%d:%ld] ", stamp, static_cast<long long>(millis),
                  program_invocation_short_name, static_cast<int>(getpid()),
                  static_cast<long>(syscall(SYS_gettid)));
    return head;
}

void writeAll(const std::string& line) {
    const char* data = line.data();
    size_t left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, data, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
}

std::string formatLogText(std::string_view format, std::initializer_list<LogValue> arguments);

}  // namespace

LogValue::LogValue(const char* text) {
    if (text != nullptr) {
        text_ = text;
    }
}

LogValue::LogValue(const nlohmann::json& value) {
    if (value.is_string()) {
        text_ = value.get<std::string>();
    } else {
        text_ = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

LogValue::LogValue(const std::optional<nlohmann::json>& value) {
    if (value) {
        text_ = LogValue(*value).text();
    }
}

namespace {

std::string formatLogText(std::string_view format, std::initializer_list<LogValue> arguments) {
    std::string text;
    auto next = arguments.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '@') {
            text += next != arguments.end() ? (next++)->text() : "(null)";
            ++i;
        } else {
            text += format[i];
        }
    }
    return terminalSafe(text);
}

}  // namespace

void Log(std::string_view format, std::initializer_list<LogValue> arguments) {
    const std::string text = formatLogText(format, arguments);
    // The line is written while the sink is held: lines never interleave, and a sink that
    // setLogSink has replaced gets no line after that call returns.
    sink.read([&text](const LogSink& current) {
        if (current) {
            current(text);
            return;
        }
        writeAll(prefix() + text + "\n");
    });
}

void setLogSink(LogSink replacement) {
    sink.set(std::move(replacement));
}
