#include "core/InflateStream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "core/Errors.h"

namespace orb {

struct InflateStream::State {
    z_stream z{};
    bool ended = false;
    uint64_t produced = 0;  // handed to the reader
    uint64_t maxOutput = 0;
    // Small reads are served from inflated bytes kept here: zlib's fast loop
    // runs only with room for a whole match, and the component stream is
    // read a few bytes at a time.
    static constexpr size_t kBuffer = 32 * 1024;
    uint8_t buffer[kBuffer];
    size_t begin = 0, end = 0;

    // Inflates into out until it is full or the data ends; the count written.
    size_t inflateInto(uint8_t* out, size_t count) {
        if (ended || count == 0) return 0;
        z.next_out = out;
        z.avail_out = static_cast<uInt>(count);
        while (z.avail_out > 0) {
            int rc = inflate(&z, Z_NO_FLUSH);
            if (rc == Z_STREAM_END) {
                ended = true;
                // Bytes after the zlib stream inside the block mean the block is not what it claims.
                if (z.avail_in != 0) throw StreamError("Invalid compressed data");
                break;
            }
            if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // truncated: a short read
            if (rc != Z_OK) throw StreamError("Invalid compressed data");
        }
        return count - z.avail_out;
    }
};

InflateStream::InflateStream(std::span<const uint8_t> compressed, uint64_t maxOutput) : state_(new State) {
    state_->maxOutput = maxOutput;
    state_->z.next_in = const_cast<Bytef*>(compressed.data());
    state_->z.avail_in = static_cast<uInt>(compressed.size());
    if (inflateInit(&state_->z) != Z_OK) throw StreamError("Error while inflating");
}

InflateStream::~InflateStream() { inflateEnd(&state_->z); }

size_t InflateStream::read(void* buffer, size_t count) {
    auto& s = *state_;
    auto* out = static_cast<uint8_t*>(buffer);
    size_t n = std::min(count, s.end - s.begin);
    if (n) std::memcpy(out, s.buffer + s.begin, n);
    s.begin += n;
    if (n < count) {
        if (count - n >= State::kBuffer) {
            n += s.inflateInto(out + n, count - n);  // large reads go straight to the reader
        } else {
            s.begin = 0;
            s.end = s.inflateInto(s.buffer, State::kBuffer);
            const size_t more = std::min(count - n, s.end);
            std::memcpy(out + n, s.buffer, more);
            s.begin = more;
            n += more;
        }
    }
    s.produced += n;
    if (s.produced > s.maxOutput) throw StreamError("Inflated data too large");
    return n;
}

int64_t InflateStream::seek(int64_t offset, SeekOrigin origin) {
    if (origin == SeekOrigin::Current && offset == 0) return static_cast<int64_t>(state_->produced);
    if (origin == SeekOrigin::Current && offset > 0) {
        uint8_t skip[4096];
        while (offset > 0) {
            size_t n = read(skip, static_cast<size_t>(std::min<int64_t>(offset, sizeof skip)));
            if (n == 0) throw StreamError(kStreamReadError);
            offset -= static_cast<int64_t>(n);
        }
        return static_cast<int64_t>(state_->produced);
    }
    throw StreamError("Invalid stream operation");
}

void InflateStream::checkFullyConsumed() {
    uint8_t probe;
    if (read(&probe, 1) != 0) throw StreamError("Invalid stream operation");
    if (!state_->ended || state_->z.avail_in != 0) throw StreamError("Invalid compressed data");
}

}  // namespace orb
