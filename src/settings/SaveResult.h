#pragma once

#include <optional>
#include <string>
#include <utility>

// Why a save of the settings file failed.
struct SaveFailure {
    enum class Cause {
        // The settings could not be encoded as a property list.
        Unencodable,
        // The file would be larger than a start reads, and lost to the next load.
        TooLarge,
        // The file could not be written (settingsfile::writeSharedFile).
        NotWritten,
    };

    Cause cause;
    // The reason, as the log line of a failed save shows it.
    std::string reason;
};

// What a save gives: success, or why it failed. A caller cannot drop it unread.
class [[nodiscard]] SaveResult {
public:
    SaveResult() = default;
    SaveResult(SaveFailure failure) : failure_(std::move(failure)) {}

    bool succeeded() const { return !failure_; }
    // Only for a save that failed.
    const SaveFailure& failure() const { return *failure_; }

private:
    std::optional<SaveFailure> failure_;
};
