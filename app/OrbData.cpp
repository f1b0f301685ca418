/*
 * Registers the class records of the embedded-data types, keeps each one's bytes in the stream
 * form of a 32-bit size followed by that many bytes, and inspects sound files. A streamed "Data"
 * property reaches readDefinedProperty, which wraps the binary value in a memory view and hands it
 * to readData. Every path that changes the bytes ends in notify, so onChange fires after the
 * change. fitWave and clipWave share one chunk walk: the first only judges, the second also
 * rewrites sizes in a copy. detectAudioFormat guesses a kind from tags at fixed offsets.
 */
#include "app/OrbData.h"

#include <cstring>

#include "core/Errors.h"

namespace orb {

const ClassInfo& TCustomData::staticClass() {
    static const ClassInfo info{"TCustomData", &Persistent::staticClass(), {}, {}};
    return info;
}
const ClassInfo& TWaveData::staticClass() {
    static const ClassInfo info{"TWaveData", &TCustomData::staticClass(), {}, {}};
    return info;
}
const ClassInfo& TAudioData::staticClass() {
    static const ClassInfo info{"TAudioData", &TCustomData::staticClass(), {}, {}};
    return info;
}
const ClassInfo& TCursorData::staticClass() {
    static const ClassInfo info{"TCursorData", &TCustomData::staticClass(), {}, {}};
    return info;
}
const ClassInfo& TIconData::staticClass() {
    static const ClassInfo info{"TIconData", &TCustomData::staticClass(), {}, {}};
    return info;
}

// Any other name returns false and is left to the caller; a "Data" value that is not binary throws
// instead of being read.
bool TCustomData::readDefinedProperty(std::string_view name, const Value& value) {
    if (name != "Data") return false;
    if (value.tag != ValueTag::Binary) throw ReadError(kInvalidPropertyValue);
    MemoryView data({reinterpret_cast<const uint8_t*>(value.bytes.data()), value.bytes.size()});
    readData(data);
    return true;
}

void TCustomData::assign(const TCustomData& source) {
    // Assigning an object to itself keeps its bytes but still fires onChange.
    if (&source != this) bytes_ = source.bytes_;
    notify();
}

void TCustomData::readData(Stream& stream) {
    clear();
    // The size is read unsigned and then treated as signed, so a count of 2^31 or more is negative
    // and reads nothing.
    auto size = static_cast<int32_t>(stream.readU32());
    if (size > 0) {
        // When the stream's size minus its position comes out negative, the check is skipped and
        // readExact alone decides whether the bytes are there.
        int64_t left = stream.size() - stream.position();
        if (left >= 0 && size > left) throw StreamError(kStreamReadError);
        bytes_.resize(static_cast<size_t>(size));
        stream.readExact(bytes_.data(), bytes_.size());
    }
    notify();
}

void TCustomData::writeData(Stream& stream) const {
    stream.writeU32(static_cast<uint32_t>(bytes_.size()));
    stream.writeExact(bytes_.data(), bytes_.size());
}

void TCustomData::clear() {
    // An empty object returns without notifying, so clearing twice fires onChange once.
    if (bytes_.empty()) return;
    bytes_.clear();
    bytes_.shrink_to_fit();
    notify();
}

void TCustomData::setData(const uint8_t* bytes, size_t count) {
    // With count 0 the object is left empty. With data, onChange can fire twice: once from clear
    // if bytes were held, then once after the copy.
    clear();
    if (count == 0) return;
    bytes_.assign(bytes, bytes + count);
    notify();
}

namespace {

// Little-endian read of four bytes; callers keep at + 3 inside the span.
uint32_t le32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void putLe32(std::vector<uint8_t>& b, size_t at, uint64_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// Walks the chunks the way the system's parser does, each size cut to what is
// held; answers whether anything had to be cut and whether the chunks a sound
// needs are there. With out, writes the cut sizes into it.
struct WaveWalk {
    bool cut = false, format = false, data = false;
};
// The RIFF end is the declared size plus its 8-byte header, clamped to the bytes held. For
// example, with 100 bytes held and a declared size of 200, riffEnd becomes 100 and out gets 92.
// Each chunk is an 8-byte header and a body, padded to an even length. A size of 17 at pos 12
// moves the next header to 20 + 17 + 1 = 38.
WaveWalk walkWave(std::span<const uint8_t> b, std::vector<uint8_t>* out) {
    WaveWalk w;
    uint64_t riffEnd = uint64_t(le32(b, 4)) + 8;
    if (riffEnd > b.size()) {
        w.cut = true;
        riffEnd = b.size();
        if (out) putLe32(*out, 4, riffEnd - 8);
    }
    size_t pos = 12;
    while (pos + 8 <= riffEnd) {
        uint64_t size = le32(b, pos + 4);
        const size_t body = pos + 8;
        if (size > riffEnd - body) {
            w.cut = true;
            size = riffEnd - body;
            if (out) putLe32(*out, pos + 4, size);
        }
        // A format chunk counts only if at least 16 bytes of it lie inside the bytes. A data chunk
        // counts only if such a format chunk came before it.
        if (std::memcmp(&b[pos], "fmt ", 4) == 0) w.format |= size >= 16;
        if (std::memcmp(&b[pos], "data", 4) == 0) w.data = w.format;
        pos = body + size + (size & 1);
    }
    return w;
}

}  // namespace

WaveFit fitWave(std::span<const uint8_t> b) {
    // Fewer than 12 bytes cannot hold the RIFF tag, size and WAVE tag, so le32 at offset 4 is
    // never reached for them.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return WaveFit::Refused;
    WaveWalk w = walkWave(b, nullptr);
    if (!w.format || !w.data) return WaveFit::Refused;
    return w.cut ? WaveFit::Clipped : WaveFit::AsIs;
}

std::vector<uint8_t> clipWave(std::span<const uint8_t> b) {
    std::vector<uint8_t> copy(b.begin(), b.end());
    // Sizes are read from the original and written into the copy. A refused or as-is input comes
    // back as an unchanged copy.
    if (fitWave(b) != WaveFit::Refused) walkWave(b, &copy);
    return copy;
}

AudioKind detectAudioFormat(const uint8_t* d, size_t size) {
    // Under 49 bytes nothing is recognised; this also keeps the tag compared at offset 44 inside
    // the data.
    if (size < 49) return AudioKind::Unknown;
    auto at = [&](size_t offset, const char* tag) { return std::memcmp(d + offset, tag, std::strlen(tag)) == 0; };
    // RIFF is tested with WAVE before RMID, so one RIFF header yields a single kind.
    if (at(0, "RIFF") && at(8, "WAVE")) return AudioKind::Wave;
    if (at(0, "RIFF") && at(8, "RMID")) return AudioKind::Midi;
    if (at(0, "MThd")) return AudioKind::Midi;
    if (at(0, "OggS")) return AudioKind::OggVorbis;
    if (d[0] == 0xFF && (d[1] == 0xFF || d[1] == 0xFD || d[1] == 0xFB)) return AudioKind::MpegAudio;
    if (at(0, "Extended Module:")) return AudioKind::TrackerModule;
    if (at(44, "SCRM") || at(0, "IMPM")) return AudioKind::TrackerModule;
    // The tags at offset 1080 need 1084 bytes, so shorter data that matched nothing above is
    // Unknown, not MPEG audio.
    if (size <= 1083) return AudioKind::Unknown;
    for (const char* tag : {"M.K.", "M!K!", "FLT4", "4CHN", "6CHN", "8CHN", "CD81", "OKTA", "16CN", "32CN", "    "})
        if (at(1080, tag)) return AudioKind::TrackerModule;
    // Anything long enough and not recognised is tried as MPEG audio.
    return AudioKind::MpegAudio;
}

AudioKind TAudioData::detectFormat() const { return detectAudioFormat(bytes().data(), bytes().size()); }

TAudioData::~TAudioData() = default;

}  // namespace orb
