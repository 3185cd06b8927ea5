/*
 * Checks the structure of a binary property list by walking its object graph from the root without
 * recursion. binaryListIsSafe passes anything that lacks the magic. Otherwise Check reads the
 * trailer, then walkFrom keeps an explicit stack of Frames. Each object is Unseen, Open or Done:
 * meeting an Open object fails as a cycle, and a Done one is counted again from its stored height,
 * value count and content bytes. These tallies, summed up to the root, bound nesting, expanded
 * values and expanded bytes. The UTF-16 texts found on the way are then scanned for a zero code
 * unit.
 */
#include "common/BinaryPropertyListCheck.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace plistfile {
namespace {

constexpr std::string_view kMagic = "bplist00";
// The fixed-size trailer that ends the file.
constexpr std::uint64_t kTrailerSize = 32;

// Object kinds: the high four bits of an object's first byte.
constexpr unsigned kInteger = 0x1;
constexpr unsigned kData = 0x4;
constexpr unsigned kAsciiText = 0x5;
constexpr unsigned kUtf16Text = 0x6;
constexpr unsigned kArray = 0xA;
constexpr unsigned kSet = 0xC;
constexpr unsigned kDictionary = 0xD;

// The only integer widths the reader accepts for offsets, references and extended counts.
bool isUsualWidth(std::uint64_t width) {
    return width == 1 || width == 2 || width == 4 || width == 8;
}

// The bytes [start, end) of a UTF-16 text's code units.
struct Units {
    std::uint64_t start;
    std::uint64_t end;
};

class Check {
public:
    explicit Check(std::string_view bytes) : bytes_(bytes) {}

    // The per-object vectors are sized only after readTrailer has bounded objectCount_ by the room
    // in the offset table, so a huge count in the trailer cannot allocate beyond what the file
    // holds.
    bool run() {
        if (!readTrailer()) {
            return false;
        }
        state_.assign(objectCount_, State::Unseen);
        height_.assign(objectCount_, 0);
        values_.assign(objectCount_, 0);
        contentBytes_.assign(objectCount_, 0);
        // height_ counts the root itself as 1, so kMaxDepth + 1 allows kMaxDepth levels below it.
        // noNulInTexts runs last because the walk fills texts_.
        return walkFrom(root_) && height_[root_] <= kMaxDepth + 1 && noNulInTexts();
    }

private:
    // Open marks a container still on the stack, so reaching it again means a cycle.
    enum class State : std::uint8_t { Unseen, Open, Done };

    // A container being walked: where its references are and how many are done.
    struct Frame {
        std::uint64_t index;
        // Byte position of the container's first reference.
        std::uint64_t references;
        // Number of references to read, two per dictionary entry.
        std::uint64_t count;
        std::uint64_t next = 0;
        // The tallies start by counting the container itself as one level and one value.
        std::uint64_t height = 1;
        std::uint64_t values = 1;
        std::uint64_t contentBytes = 0;
    };

    // No bounds check here; every caller has already checked the position against the file size or
    // the table.
    unsigned byteAt(std::uint64_t pos) const { return static_cast<unsigned char>(bytes_[pos]); }

    // The big-endian unsigned integer of `width` bytes at `pos`; nothing when it is not all there.
    std::optional<std::uint64_t> unsignedAt(std::uint64_t pos, std::uint64_t width) const {
        // Written as a subtraction so that pos + width cannot overflow.
        if (pos > bytes_.size() || bytes_.size() - pos < width) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (std::uint64_t i = 0; i < width; ++i) {
            value = (value << 8) | byteAt(pos + i);
        }
        return value;
    }

    bool readTrailer() {
        if (bytes_.size() < kMagic.size() + kTrailerSize) {
            return false;
        }
        // Trailer layout: byte 6 holds the offset width, byte 7 the reference width, then three
        // 8-byte fields give the object count, the root index and the start of the offset table.
        const std::uint64_t trailer = bytes_.size() - kTrailerSize;
        offsetWidth_ = byteAt(trailer + 6);
        referenceWidth_ = byteAt(trailer + 7);
        objectCount_ = *unsignedAt(trailer + 8, 8);
        root_ = *unsignedAt(trailer + 16, 8);
        table_ = *unsignedAt(trailer + 24, 8);
        // The last two tests keep every table entry inside the file. For example, a table at 100
        // with the trailer at 140 and width 4 allows at most 10 objects.
        return isUsualWidth(offsetWidth_) && isUsualWidth(referenceWidth_) && table_ <= trailer &&
               objectCount_ <= (trailer - table_) / offsetWidth_ && root_ < objectCount_;
    }

    // The count in an object's first byte, or for the value 15 in the integer object after it,
    // and where the object's content starts.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> countAndStart(std::uint64_t pos) const {
        const std::uint64_t count = byteAt(pos) & 0x0F;
        if (count != 0x0F) {
            return std::pair{count, pos + 1};
        }
        // A low nibble of 15 means the real count follows as an integer object.
        if (pos + 1 >= bytes_.size() || (byteAt(pos + 1) >> 4) != kInteger) {
            return std::nullopt;
        }
        // The integer's low nibble is a power of two: marker 0x11 gives a 2-byte count; 16-byte
        // and wider integers are rejected.
        const std::uint64_t width = std::uint64_t{1} << (byteAt(pos + 1) & 0x0F);
        const auto value = isUsualWidth(width) ? unsignedAt(pos + 2, width) : std::nullopt;
        if (!value) {
            return std::nullopt;
        }
        return std::pair{*value, pos + 2 + width};
    }

    // Starts the walk of one object: a leaf is done at once, a container gets a frame.
    bool enter(std::uint64_t index, std::vector<Frame>& stack) {
        if (index >= objectCount_ || state_[index] == State::Open) {
            return false;
        }
        if (state_[index] == State::Done) {
            return true;
        }
        const auto offset = unsignedAt(table_ + index * offsetWidth_, offsetWidth_);
        // The offset must lie before the offset table, which also keeps byteAt(*offset) inside the
        // file.
        if (!offset || *offset >= table_) {
            return false;
        }
        const unsigned kind = byteAt(*offset) >> 4;
        const bool hasContent = kind == kData || kind == kAsciiText || kind == kUtf16Text;
        // Any other kind is a leaf with no content bytes counted.
        if (!hasContent && kind != kArray && kind != kSet && kind != kDictionary) {
            leafDone(index, 0);
            return true;
        }
        const auto content = countAndStart(*offset);
        if (!content) {
            return false;
        }
        const auto [count, start] = *content;
        // The bytes available between the content start and the offset table, or 0 when the
        // content would start past the table.
        const std::uint64_t room = start <= table_ ? table_ - start : 0;
        if (hasContent) {
            const std::uint64_t unitSize = kind == kUtf16Text ? 2 : 1;
            // Dividing the room instead of multiplying the count cannot overflow. For example, 10
            // bytes of room allow at most 5 UTF-16 units.
            if (count > room / unitSize) {
                return false;
            }
            if (kind == kUtf16Text) {
                // Recorded for the zero-unit scan after the walk.
                texts_.push_back({start, start + 2 * count});
            }
            leafDone(index, count * unitSize);
            return true;
        }
        const std::uint64_t perEntry = kind == kDictionary ? 2 : 1;
        // A dictionary holds count key references, then count value references. The depth test
        // comes before the push, so the stack never exceeds kMaxDepth + 1 frames.
        if (count > room / referenceWidth_ / perEntry || stack.size() > kMaxDepth) {
            return false;
        }
        state_[index] = State::Open;
        stack.push_back({index, start, count * perEntry});
        return true;
    }

    void leafDone(std::uint64_t index, std::uint64_t contentBytes) {
        state_[index] = State::Done;
        height_[index] = 1;
        values_[index] = 1;
        contentBytes_[index] = contentBytes;
    }

    // Adds a child's counts to its parent's, stopping just above the bounds.
    void countIn(Frame& parent, std::uint64_t height, std::uint64_t values,
                 std::uint64_t contentBytes) const {
        // A parent is one level higher than its highest child.
        parent.height = std::max(parent.height, height + 1);
        // Clamping one past each bound keeps the sums from overflowing while still letting
        // walkFrom see that the bound was crossed.
        parent.values = std::min(valueBound() + 1, parent.values + values);
        parent.contentBytes = std::min(kMaxExpandedBytes + 1, parent.contentBytes + contentBytes);
    }

    std::uint64_t valueBound() const { return bytes_.size(); }

    bool walkFrom(std::uint64_t root) {
        std::vector<Frame> stack;
        if (!enter(root, stack)) {
            return false;
        }
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next < frame.count) {
                // The reference list was checked against the room in enter, so this read always
                // has its bytes.
                const auto child =
                    *unsignedAt(frame.references + frame.next * referenceWidth_, referenceWidth_);
                // Advanced before enter because enter may push_back and invalidate the frame
                // reference.
                ++frame.next;
                const std::size_t depth = stack.size();
                if (!enter(child, stack)) {
                    return false;
                }
                // If the stack grew, the child is a container whose tallies are counted in when it
                // is popped.
                if (stack.size() == depth) {
                    // A leaf or a value walked before: count it in now.
                    countIn(stack.back(), height_[child], values_[child], contentBytes_[child]);
                }
                continue;
            }
            // Copied before pop_back, since frame refers into the vector.
            const Frame done = frame;
            stack.pop_back();
            state_[done.index] = State::Done;
            height_[done.index] = done.height;
            values_[done.index] = done.values;
            contentBytes_[done.index] = done.contentBytes;
            // The bound is checked as each container closes, so a graph of references to
            // references fails at the first container whose expanded count crosses it.
            if (done.values > valueBound() || done.contentBytes > kMaxExpandedBytes) {
                return false;
            }
            if (!stack.empty()) {
                countIn(stack.back(), done.height, done.values, done.contentBytes);
            }
        }
        return true;
    }

    // Texts may overlap; walking them in order of their start, each part of the data is looked at
    // once for each of the two alignments a code unit can have.
    bool noNulInTexts() {
        std::sort(texts_.begin(), texts_.end(),
                  [](const Units& a, const Units& b) { return a.start < b.start; });
        std::uint64_t reach[2] = {0, 0};
        for (const Units& text : texts_) {
            // Units starting at even and odd bytes are scanned separately, each with its own
            // scanned-up-to mark.
            std::uint64_t& looked = reach[text.start % 2];
            // Starts past what was already scanned at this parity. For texts [10,20) and [14,30),
            // the second text scans only 20 to 28.
            for (std::uint64_t pos = std::max(text.start, looked); pos < text.end; pos += 2) {
                if (byteAt(pos) == 0 && byteAt(pos + 1) == 0) {
                    return false;
                }
            }
            looked = std::max(looked, text.end);
        }
        return true;
    }

    std::string_view bytes_;
    std::uint64_t offsetWidth_ = 0;
    std::uint64_t referenceWidth_ = 0;
    std::uint64_t objectCount_ = 0;
    std::uint64_t root_ = 0;
    std::uint64_t table_ = 0;
    std::vector<State> state_;
    std::vector<std::uint64_t> height_;
    std::vector<std::uint64_t> values_;
    std::vector<std::uint64_t> contentBytes_;
    std::vector<Units> texts_;
};

}  // namespace

bool binaryListIsSafe(std::string_view bytes) {
    // Bytes without the magic are not a binary property list and are passed through without a
    // check.
    if (!bytes.starts_with(kMagic)) {
        return true;
    }
    return Check(bytes).run();
}

}  // namespace plistfile
