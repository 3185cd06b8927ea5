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

// A line holds exactly one record: line breaks inside a value are written as the two characters \n.
std::string oneLine(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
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
    return oneLine(std::move(text));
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
