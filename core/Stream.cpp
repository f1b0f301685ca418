/*
 * Byte-stream helpers. Stream builds exact reads and writes and little-endian integer access on
 * top of its virtual read, write and seek. Its default write throws, so read-only streams such as
 * MemoryView reject writes. MemoryStream owns a vector that grows on write, MemoryView reads a
 * borrowed span, and both compute positions through resolveSeek.
 */
#include "core/Stream.h"

#include <algorithm>
#include <cstring>

#include "core/Errors.h"

namespace orb {

// Replaces only the first "%s"; a pattern without one comes back unchanged.
std::string formatMessage(std::string_view pattern, std::string_view arg) {
    std::string out(pattern);
    auto at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, arg);
    return out;
}

size_t Stream::write(const void*, size_t) { throw StreamError("Stream write error"); }

void Stream::readExact(void* buffer, size_t count) {
    if (read(buffer, count) != count) throw StreamError(kStreamReadError);
}

void Stream::writeExact(const void* buffer, size_t count) {
    if (write(buffer, count) != count) throw StreamError("Stream write error");
}

uint8_t Stream::readU8() {
    uint8_t b;
    readExact(&b, 1);
    return b;
}

uint16_t Stream::readU16() {
    uint8_t b[2];
    readExact(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t Stream::readU32() {
    uint8_t b[4];
    readExact(b, 4);
    // The top byte is widened first so that shifting it by 24 stays in unsigned arithmetic. Bytes
    // 78 56 34 12 give 0x12345678.
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

void Stream::writeU16(uint16_t v) {
    uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    writeExact(b, 2);
}

void Stream::writeU32(uint32_t v) {
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 24)};
    writeExact(b, 4);
}

namespace {
// Positions past the end are allowed; only a negative target throws. Example: End with offset -4
// on 10 bytes gives 6.
int64_t resolveSeek(int64_t offset, SeekOrigin origin, size_t pos, size_t size) {
    int64_t base = origin == SeekOrigin::Begin     ? 0
                   : origin == SeekOrigin::Current ? static_cast<int64_t>(pos)
                                                   : static_cast<int64_t>(size);
    int64_t target = base + offset;
    if (target < 0) throw StreamError("Invalid stream operation");
    return target;
}
}  // namespace

size_t MemoryStream::read(void* buffer, size_t count) {
    // At or past the end, the read returns 0 instead of failing.
    size_t n = pos_ < bytes_.size() ? std::min(count, bytes_.size() - pos_) : 0;
    if (n) std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
}

size_t MemoryStream::write(const void* buffer, size_t count) {
    // A write after a seek past the end resizes the vector, and the gap is filled with zero bytes.
    if (pos_ + count > bytes_.size()) bytes_.resize(pos_ + count);
    if (count) std::memcpy(bytes_.data() + pos_, buffer, count);
    pos_ += count;
    return count;
}

int64_t MemoryStream::seek(int64_t offset, SeekOrigin origin) {
    pos_ = static_cast<size_t>(resolveSeek(offset, origin, pos_, bytes_.size()));
    return static_cast<int64_t>(pos_);
}

size_t MemoryView::read(void* buffer, size_t count) {
    size_t n = pos_ < bytes_.size() ? std::min(count, bytes_.size() - pos_) : 0;
    if (n) std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    return n;
}

int64_t MemoryView::seek(int64_t offset, SeekOrigin origin) {
    pos_ = static_cast<size_t>(resolveSeek(offset, origin, pos_, bytes_.size()));
    return static_cast<int64_t>(pos_);
}

}  // namespace orb
