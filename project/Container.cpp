/*
 * Reads and unpacks project containers: 11 magic bytes, an optional version word with 16 reserved
 * bytes, a component stream that may be deflated behind a marker and length, and an optional
 * 32-bit client size. The program-image helpers find where a program's sections end, then look for
 * a container either right at that point or through a 10-byte flag and offset at the file's end.
 * readContainer loads the stream straight into a form, while unpackContainer only collects the
 * stream's bytes and the options it found.
 */
#include "project/Container.h"

#include <algorithm>
#include <cstring>

#include "core/ComponentReader.h"
#include "core/ComponentStream.h"
#include "core/Errors.h"
#include "core/Form.h"
#include "core/InflateStream.h"

namespace orb {

namespace {

// Copies count bytes from the stream, growing only as data really arrives.
std::vector<uint8_t> readBlock(Stream& s, uint32_t count) {
    std::vector<uint8_t> out;
    // Reads in 1 MiB steps: a 2.5 MiB block takes reads of 1, 1 and 0.5 MiB, so an overstated
    // length fails at readExact without reserving all of it up front.
    constexpr uint32_t kChunk = 1 << 20;
    while (count > 0) {
        uint32_t n = std::min(count, kChunk);
        size_t at = out.size();
        out.resize(at + n);
        s.readExact(out.data() + at, n);
        count -= n;
    }
    return out;
}

}  // namespace

bool readContainer(Stream& file, CustomForm& form, const ClassRegistry& registry) {
    char magic[11];
    if (file.read(magic, 11) != 11 || std::memcmp(magic, kContainerMagic, 11) != 0) return false;

    uint8_t version[2];
    file.readExact(version, 2);
    // Without the version word, the two bytes just read belong to the next field, so the position
    // steps back over them.
    if (std::memcmp(version, kVersionWord, 2) == 0)
        file.seek(16, SeekOrigin::Current);
    else
        file.seek(-2, SeekOrigin::Current);

    // Four bytes decide the layout: the marker is followed by a length and a deflated block, while
    // anything else is the first bytes of a plain component stream, and the position steps back
    // over them.
    if (file.readU32() == kCompressionMarker) {
        uint32_t length = file.readU32();
        std::vector<uint8_t> block = readBlock(file, length);
        InflateStream inflater(block);
        form.setCaption(L"");
        readComponentStream(inflater, form, registry);
        // Compressed data must be fully consumed.
        inflater.checkFullyConsumed();
    } else {
        file.seek(-4, SeekOrigin::Current);
        form.setCaption(L"");
        readComponentStream(file, form, registry);
    }

    // Any bytes left after the stream are read as the client size, with the width in the low half
    // and the height in the high half: 0x01E00280 gives width 640 and height 480, and a zero half
    // leaves that dimension as the form had it.
    if (file.position() < file.size()) {
        uint32_t size = file.readU32();
        if (size & 0xFFFF) form.setClientWidth(static_cast<int32_t>(size & 0xFFFF));
        if (size >> 16) form.setClientHeight(static_cast<int32_t>(size >> 16));
    }
    return true;
}

uint32_t ProjectImageEnd(Stream& image) {
    try {
        // Follows the program image headers: offset 0x3C holds the file offset of the signature,
        // and skipping its 4 bytes reaches the file header. The section count is 2 bytes into it
        // and the optional header's size is 16 bytes in; the section table follows the 20-byte
        // file header and the optional header.
        image.seek(0x3C, SeekOrigin::Begin);
        uint32_t fileHeader = image.readU32() + 4;
        image.seek(fileHeader + 2, SeekOrigin::Begin);
        uint16_t sections = image.readU16();
        image.seek(fileHeader + 16, SeekOrigin::Begin);
        uint16_t optionalHeaderSize = image.readU16();
        image.seek(int64_t{fileHeader} + 20 + optionalHeaderSize, SeekOrigin::Begin);
        uint32_t end = 0;
        for (uint16_t i = 0; i < sections; ++i) {
            uint8_t entry[40];
            image.readExact(entry, 40);
            auto le32 = [&](int at) {
                return entry[at] | (entry[at + 1] << 8) | (entry[at + 2] << 16) | (uint32_t{entry[at + 3]} << 24);
            };
            // In each 40-byte section entry, the raw data size sits at byte 16 and its file offset
            // at byte 20; the largest offset plus size is where the image ends.
            uint32_t rawSize = le32(16), rawOffset = le32(20);
            end = std::max(end, rawOffset + rawSize);
        }
        return end;
    } catch (const OrbError&) {
        return 0;
    }
}

AppendedProject FindAppendedProject(Stream& program) {
    AppendedProject result;
    auto size = static_cast<uint32_t>(program.size());
    uint32_t scan = ProjectImageEnd(program);
    // A container is looked for only when the file is more than 1024 bytes longer than its image:
    // with the image ending at 0x5000, the file must exceed 0x5400 bytes.
    if (uint64_t{size} <= uint64_t{scan} + 1024) return result;
    try {
        char head[12] = {};
        program.seek(scan, SeekOrigin::Begin);
        // Direct placement: the container starts exactly at the image end.
        if (program.read(head, 11) == 11 && std::memcmp(head, kContainerMagic, 11) == 0) {
            result.appended = true;
            result.offset = scan;
            return result;
        }
        char tail[11] = {};
        program.seek(int64_t{size} - 10, SeekOrigin::Begin);
        program.readExact(tail, 10);
        // Trailer placement: the last 10 bytes hold a flag and the 4 bytes before them hold the
        // offset. With NEW-SAFLAG it counts back from the file's end, so size 100000 and value
        // 3000 put the container at 97000; with STANDALONE it is the offset itself.
        bool relative = std::memcmp(tail, "NEW-SAFLAG", 10) == 0;
        bool absolute = std::memcmp(tail, "STANDALONE", 10) == 0;
        if (relative || absolute) {
            program.seek(int64_t{size} - 14, SeekOrigin::Begin);
            uint32_t value = program.readU32();
            result.offset = relative ? size - value : value;
            result.appended = true;
        }
    } catch (const OrbError&) {
        // Any read error means no appended project.
        result = {};
    }
    return result;
}

UnpackedContainer unpackContainer(Stream& file) {
    UnpackedContainer result;
    char magic[11];
    file.readExact(magic, 11);
    // Unlike readContainer, a missing magic throws here.
    if (std::memcmp(magic, kContainerMagic, 11) != 0) throw OrbError("Not a project container (no OrbDataFile magic)");
    uint8_t version[2];
    file.readExact(version, 2);
    result.options.versionWord = std::memcmp(version, kVersionWord, 2) == 0;
    if (result.options.versionWord)
        file.seek(16, SeekOrigin::Current);
    else
        file.seek(-2, SeekOrigin::Current);
    result.options.compressed = file.readU32() == kCompressionMarker;
    MemoryStream streamBytes;
    if (result.options.compressed) {
        std::vector<uint8_t> block = readBlock(file, file.readU32());
        InflateStream inflater(block);
        // Inflates in 64 KiB pieces into memory until the inflater returns nothing more.
        uint8_t buf[65536];
        for (size_t n; (n = inflater.read(buf, sizeof buf)) > 0;) streamBytes.writeExact(buf, n);
    } else {
        file.seek(-4, SeekOrigin::Current);
        // Parse to find where the component stream ends.
        int64_t start = file.position();
        // An uncompressed stream has no stated length, so it is parsed once to find its end and
        // then read again as raw bytes from its start.
        parseObjectTree(file);
        int64_t end = file.position();
        file.seek(start, SeekOrigin::Begin);
        std::vector<uint8_t> bytes = readBlock(file, static_cast<uint32_t>(end - start));
        streamBytes.writeExact(bytes.data(), bytes.size());
    }
    if (file.position() < file.size()) {
        uint32_t size = file.readU32();
        // Kept as width, height: low 16 bits, then high 16 bits.
        result.options.clientSize = std::make_pair(static_cast<uint16_t>(size), static_cast<uint16_t>(size >> 16));
    }
    result.componentStream = streamBytes.takeBytes();
    return result;
}

}  // namespace orb
