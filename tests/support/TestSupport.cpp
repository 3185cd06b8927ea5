/*
 * Small test helpers: log capture, temporary folders, file reading and writing, fixture paths, and
 * an XML property-list writer that walks a JSON value recursively.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/Log.h"

LogCapture::LogCapture() {
    // The lock is shared with lines() and clear(), so logging from another thread while a test
    // reads does not race.
    setLogSink([this](const std::string& text) {
        std::lock_guard lock(mutex_);
        lines_.push_back(text);
    });
}

LogCapture::~LogCapture() {
    setLogSink({});
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vantorix-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why it needs a writable buffer, and makes the
    // folder accessible only to its owner.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Gives the owner full access to the top folder again, in case a test took it away, so removal
    // can list and delete its contents. Errors are ignored because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(VANTORIX_FIXTURES) / name;
}

namespace {

std::string escapeXml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string xmlNode(const nlohmann::json& value) {
    if (value.is_object()) {
        std::string out = "<dict>";
        // For example, {"a": [1, true]} gives
        // <dict><key>a</key><array><integer>1</integer><true/></array></dict>.
        for (const auto& [key, member] : value.items()) {
            out += "<key>" + escapeXml(key) + "</key>" + xmlNode(member);
        }
        return out + "</dict>";
    }
    if (value.is_array()) {
        std::string out = "<array>";
        for (const auto& element : value) {
            out += xmlNode(element);
        }
        return out + "</array>";
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? "<true/>" : "<false/>";
    }
    if (value.is_number_integer()) {
        return "<integer>" + value.dump() + "</integer>";
    }
    if (value.is_number_float()) {
        return "<real>" + value.dump() + "</real>";
    }
    // Anything not matched above must be a string: get<std::string> throws for other kinds, such
    // as null.
    return "<string>" + escapeXml(value.get<std::string>()) + "</string>";
}

}  // namespace

std::string xmlPlist(const nlohmann::json& value) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + xmlNode(value) +
           "</plist>\n";
}
