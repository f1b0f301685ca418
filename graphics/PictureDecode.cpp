/*
 * Turns picture file bytes into 32-bit images. sniffPictureFormat picks a format from leading
 * bytes, and decodePicture sends BMP, PNG, JPEG and GIF to the stb wrappers and PCX, icon, cursor
 * and animated cursor to readers here; metafiles come back NotDecodableHere. Icons pass from
 * readIconDirectory through chooseIconImage to decodeIconImage, which hands PNG entries to stb and
 * DIB entries to decodeIconDib. decodeIconDib puts a BMP file header in front so the BMP reader
 * does the colour, then applies the mask to alpha. The little-endian readers check no bounds, so
 * every caller checks sizes first.
 */
#include "graphics/PictureDecode.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

#include "core/Picture.h"
#include "graphics/StbImage.h"

namespace orb {

namespace {

using Bytes = std::span<const uint8_t>;

// Reads two bytes at `at`, low byte first; the caller must ensure at + 1 < b.size().
uint16_t u16(Bytes b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
uint32_t u32(Bytes b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
// Reinterprets the 32-bit pattern as signed, so 0xFFFFFFF0 gives -16; DIB heights need this
// because a negative height marks top-down rows.
int32_t i32(Bytes b, size_t at) { return static_cast<int32_t>(u32(b, at)); }
// False when the magic would run past the end, so short buffers never cause a read beyond them.
bool startsWith(Bytes b, std::string_view magic, size_t at = 0) {
    return b.size() >= at + magic.size() && std::memcmp(b.data() + at, magic.data(), magic.size()) == 0;
}

// Frames stay empty, which is what every failed result carries.
DecodedPicture failed(PictureFormat format, DecodeStatus status = DecodeStatus::Failed) {
    DecodedPicture d;
    d.format = format;
    d.status = status;
    return d;
}

// One frame with delay 0, as every still picture has.
DecodedPicture still(PictureFormat format, Bitmap32 image) {
    DecodedPicture d;
    d.format = format;
    d.status = DecodeStatus::Ok;
    d.frames.push_back({std::move(image), 0});
    return d;
}

// PCX: run-length coded scan lines of one to four byte planes.
DecodedPicture decodePcx(Bytes b, uint64_t budget) {
    constexpr size_t kHeader = 128;
    // b[2] selects the encoding: 0 is read raw and 1 run-length, and anything above 1 is refused
    // here.
    if (b.size() < kHeader || b[0] != 0x0A || b[2] > 1) return failed(PictureFormat::Pcx);
    const int bpp = b[3], planes = b[65];
    // Inclusive bounds, so xmin 0 and xmax 639 give 640; the 64-bit sum keeps xmax < xmin from
    // wrapping into a huge unsigned width.
    const int64_t w = int64_t(u16(b, 8)) - u16(b, 4) + 1, h = int64_t(u16(b, 10)) - u16(b, 6) + 1;
    // Bytes per scan line of one plane; it must cover w so every x below indexes inside its plane.
    const size_t bpl = u16(b, 66);
    if (bpp != 8 || (planes != 1 && planes != 3 && planes != 4)) return failed(PictureFormat::Pcx);
    if (!Bitmap32::fits(w, h) || uint64_t(w) * uint64_t(h) * 4 > budget || bpl < size_t(w))
        return failed(PictureFormat::Pcx);

    size_t end = b.size();
    uint32_t palette[256];
    if (planes == 1) {
        // The 256-colour palette trails the image behind a marker byte.
        if (b.size() < kHeader + 769 || b[b.size() - 769] != 0x0C) return failed(PictureFormat::Pcx);
        // The pixel data ends before the marker byte and its 256 three-byte entries.
        end = b.size() - 769;
        for (int i = 0; i < 256; ++i) {
            const size_t at = end + 1 + size_t(i) * 3;
            palette[i] = argb(255, b[at], b[at + 1], b[at + 2]);
        }
    }
    // Reject before allocating when even the best compression cannot fill the image.
    const uint64_t lineBytes = uint64_t(bpl) * uint64_t(planes);
    // A run-length byte can yield at most 63 output bytes and a raw byte exactly one. The raw
    // branch reads b[pos++] with no bounds check and relies on this test to hold all lineBytes * h
    // bytes before end.
    if (b[2] == 1 ? (end - kHeader) * 63 < lineBytes * uint64_t(h) : end - kHeader < lineBytes * uint64_t(h))
        return failed(PictureFormat::Pcx);

    Bitmap32 image = Bitmap32::create(int(w), int(h));
    if (image.empty()) return failed(PictureFormat::Pcx);
    std::vector<uint8_t> line(lineBytes);
    size_t pos = kHeader;
    // Kept outside the row loop, so a run that ends a scan line fills the start of the next.
    unsigned runLeft = 0;  // runs may continue into the next scan line
    uint8_t runValue = 0;
    for (int y = 0; y < h; ++y) {
        for (size_t i = 0; i < line.size(); ++i) {
            if (b[2] == 0) {
                line[i] = b[pos++];
                continue;
            }
            if (runLeft == 0) {
                if (pos >= end) return failed(PictureFormat::Pcx);
                uint8_t c = b[pos++];
                if (c >= 0xC0) {
                    if (pos >= end) return failed(PictureFormat::Pcx);
                    // The low six bits count 0 to 63. A count of 0 yields no byte, so i is stepped
                    // back to refill this slot; at i == 0 the size_t wraps and the loop's ++i
                    // brings it back to 0.
                    runLeft = c & 0x3F;
                    runValue = b[pos++];
                    if (runLeft == 0) {
                        --i;  // an empty run produces nothing
                        continue;
                    }
                } else {
                    // Bytes below 0xC0 stand for themselves, as a run of one.
                    runLeft = 1;
                    runValue = c;
                }
            }
            line[i] = runValue;
            --runLeft;
        }
        uint32_t* row = image.row(y);
        for (int x = 0; x < w; ++x) {
            if (planes == 1) {
                row[x] = palette[line[size_t(x)]];
            } else {
                // Planes lie one after another, bpl bytes each: with bpl 640 the green of pixel 5
                // is line[645]. With three planes the pixel is opaque.
                const uint8_t a = planes == 4 ? line[3 * bpl + size_t(x)] : 255;
                row[x] = argb(a, line[size_t(x)], line[bpl + size_t(x)], line[2 * bpl + size_t(x)]);
            }
        }
    }
    return still(PictureFormat::Pcx, std::move(image));
}

// A device-independent bitmap as icons hold it: no file header, twice the
// height (colour rows, then the one-bit mask).
DecodedPicture decodeIconDib(Bytes dib, uint64_t budget, PictureFormat format) {
    if (dib.size() < 40) return failed(format);
    const uint32_t hdr = u32(dib, 0);
    const int32_t w = i32(dib, 4), h2 = i32(dib, 8);
    const int bpp = u16(dib, 14);
    const uint32_t compression = u32(dib, 16), clrUsed = u32(dib, 32);
    // hdr must lie inside the bytes, since the palette and pixel offsets are measured from it.
    if (hdr < 40 || hdr > dib.size() || w <= 0 || h2 == 0 || h2 == INT32_MIN) return failed(format);
    const bool topDown = h2 < 0;
    // The stored height covers colour and mask rows, so an icon stored as 64 gives 32, and 65 also
    // gives 32.
    const int64_t h = (topDown ? -int64_t(h2) : int64_t(h2)) / 2;
    if (!Bitmap32::fits(w, h) || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32))
        return failed(format);
    uint64_t paletteBytes = 0;
    // Four bytes per palette entry. A clrUsed of 0 or of at least 2^bpp means a full table: 4 bits
    // with clrUsed 0 give 16 entries, 64 bytes.
    if (bpp <= 8) paletteBytes = uint64_t(clrUsed && clrUsed < (1u << bpp) ? clrUsed : 1u << bpp) * 4;
    // With compression 3 and the 40-byte header, 12 bytes follow the header in place of a palette.
    if (compression == 3 && hdr == 40) paletteBytes = 12;
    const uint64_t colorOffset = hdr + paletteBytes;
    // Rows pad to whole 32-bit words: width 10 at 24 bits is 240 bits, rounded up to 256, so 32
    // bytes.
    const uint64_t colorRow = (uint64_t(w) * uint64_t(bpp) + 31) / 32 * 4;
    const uint64_t colorEnd = colorOffset + colorRow * uint64_t(h);
    if (colorEnd > dib.size()) return failed(format);

    // Our BMP reader does the colour part from a file header put in front.
    std::vector<uint8_t> file(14 + size_t(colorEnd));
    file[0] = 'B';
    file[1] = 'M';
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    // BMP file header: total size at offset 2, pixel data offset at offset 10, which skips this
    // header, the info header and the palette.
    put32(2, uint32_t(file.size()));
    put32(10, uint32_t(14 + colorOffset));
    std::memcpy(file.data() + 14, dib.data(), size_t(colorEnd));
    // Overwrites the copied info header's height with the halved one, keeping its sign, so the BMP
    // reader sees only the colour rows.
    put32(14 + 8, uint32_t(topDown ? -int32_t(h) : int32_t(h)));
    Bitmap32 image;
    // The size check catches a reader that took the header differently from the arithmetic above.
    if (!stb::decodeStill(file, budget, image) || image.width() != w || image.height() != h) return failed(format);

    // One bit per pixel padded to 32-bit words, so width 32 takes 4 bytes. When the mask does not
    // fit in the bytes, the colour image is kept as decoded.
    const uint64_t maskRow = (uint64_t(w) + 31) / 32 * 4;
    if (colorEnd + maskRow * uint64_t(h) <= dib.size()) {
        for (int64_t y = 0; y < h; ++y) {
            const size_t at = size_t(colorEnd + maskRow * uint64_t(y));
            // Mask rows are stored bottom-up unless the height was negative, so the target row is
            // flipped to match the image.
            uint32_t* row = image.row(int(topDown ? y : h - 1 - y));
            for (int x = 0; x < w; ++x)
                if (dib[at + size_t(x) / 8] & (0x80 >> (x % 8))) row[x] &= 0x00FFFFFF;
        }
    }
    return still(format, std::move(image));
}

constexpr uint8_t kPngMagic[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool isPng(Bytes b) { return b.size() >= 8 && std::memcmp(b.data(), kPngMagic, 8) == 0; }

// Byte 2 is the directory type: 2 means cursor, and anything else is treated as an icon.
PictureFormat iconFormat(Bytes b) { return b.size() >= 4 && b[2] == 2 ? PictureFormat::Cur : PictureFormat::Ico; }

DecodedPicture decodeIconDefault(Bytes b, uint64_t budget) {
    auto entries = readIconDirectory(b);
    if (entries.empty()) return failed(iconFormat(b));
    DecodeLimits limits;
    limits.maxTotalBytes = budget;
    // Copies each entry down to its IconImageInfo part, which is what the chooser takes.
    const std::vector<IconImageInfo> sizes(entries.begin(), entries.end());
    return decodeIconImage(b, chooseIconImage(sizes, INT_MAX, INT_MAX, 32, false), limits);
}

// Animated cursor: a RIFF "ACON" holding icon frames, their order and rates.
DecodedPicture decodeAni(Bytes b, uint64_t budget) {
    if (!startsWith(b, "RIFF") || !startsWith(b, "ACON", 8)) return failed(PictureFormat::Ani);
    // The declared RIFF size plus its 8-byte head, cut to the buffer, so an overstated size cannot
    // carry the walk past the end.
    const size_t end = std::min<uint64_t>(b.size(), uint64_t(u32(b, 4)) + 8);
    std::vector<Bytes> icons;
    std::vector<uint32_t> rates, sequence;
    uint32_t defaultRate = 0;
    // The chunks in file order. A frame list may hold further lists, as deep as
    // the file likes: what is left of each enclosing list waits on a stack of
    // our own, since twelve bytes a level would exhaust the thread's stack.
    struct Range {
        size_t pos, stop;
        bool inFrames;
    };
    // Starts after the 12-byte head of "RIFF", the size and "ACON".
    std::vector<Range> pending{{12, end, false}};
    while (!pending.empty()) {
        Range r = pending.back();
        pending.pop_back();
        while (r.pos + 8 <= r.stop) {
            const uint32_t size = u32(b, r.pos + 4);
            const size_t body = r.pos + 8;
            // Compares against stop - body rather than body + size so a huge size cannot overflow.
            if (size > r.stop - body) break;  // truncated: keep what was complete
            Bytes chunk = b.subspan(body, size);
            // Chunk bodies pad to an even length: a size of 5 puts the next chunk at body + 6.
            const size_t next = body + size + (size & 1);
            // Icon chunks count only inside a "fram" list; elsewhere they are skipped.
            if (r.inFrames && startsWith(b, "icon", r.pos)) {
                icons.push_back(chunk);
            } else if (startsWith(b, "LIST", r.pos) && size >= 4 && startsWith(chunk, "fram")) {
                // Saves the rest of the current range, then walks the list body past its 4-byte
                // type with inFrames set.
                pending.push_back({next, r.stop, r.inFrames});
                r = {body + 4, body + size, true};
                continue;
            } else if (startsWith(b, "anih", r.pos) && size >= 36) {
                // The value at offset 28 of the anih body is the rate for steps that have none of
                // their own.
                defaultRate = u32(chunk, 28);
            } else if (startsWith(b, "rate", r.pos) || startsWith(b, "seq ", r.pos)) {
                auto& list = startsWith(b, "rate", r.pos) ? rates : sequence;
                // Both lists hold 32-bit values; a trailing partial value is ignored.
                for (size_t i = 0; i + 4 <= size; i += 4) list.push_back(u32(chunk, i));
            }
            r.pos = next;
        }
    }
    if (icons.empty()) return failed(PictureFormat::Ani);

    std::vector<Bitmap32> images;
    uint64_t used = 0;
    for (Bytes icon : icons) {
        // Each icon may use only what the icons before it left of the budget.
        DecodedPicture d = decodeIconDefault(icon, budget - used);
        if (!d.ok()) return failed(PictureFormat::Ani);
        used += d.frames[0].image.byteSize();
        images.push_back(std::move(d.frames[0].image));
    }
    // Without a sequence, images play once each in stored order.
    if (sequence.empty())
        for (uint32_t i = 0; i < images.size(); ++i) sequence.push_back(i);
    DecodedPicture out;
    out.format = PictureFormat::Ani;
    // Counted afresh because a sequence may name one image many times, and each step adds a frame
    // of that image's size.
    used = 0;
    for (size_t step = 0; step < sequence.size(); ++step) {
        if (sequence[step] >= images.size()) return failed(PictureFormat::Ani);
        const Bitmap32& image = images[sequence[step]];
        used += image.byteSize();
        if (used > budget) return failed(PictureFormat::Ani);
        // Rates count sixtieths of a second.
        const uint64_t jiffies = step < rates.size() ? rates[step] : defaultRate;
        // 60 jiffies per second, so a rate of 6 gives 100 ms; the result is capped at INT_MAX.
        out.frames.push_back({image, int(std::min<uint64_t>(jiffies * 1000 / 60, INT_MAX))});
    }
    out.status = DecodeStatus::Ok;
    return out;
}

}  // namespace

PictureFormat sniffPictureFormat(Bytes b) {
    if (isPng(b)) return PictureFormat::Png;
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return PictureFormat::Jpeg;
    if (startsWith(b, "GIF87a") || startsWith(b, "GIF89a")) return PictureFormat::Gif;
    // BMP is tested before the icon signature, so bytes starting "BM" are never taken for anything
    // later in this chain.
    if (startsWith(b, "BM")) return PictureFormat::Bmp;
    if (startsWith(b, "RIFF") && startsWith(b, "ACON", 8)) return PictureFormat::Ani;
    // Reserved word 0, then type 1 for icons or 2 for cursors.
    if (b.size() >= 6 && b[0] == 0 && b[1] == 0 && (b[2] == 1 || b[2] == 2) && b[3] == 0)
        return b[2] == 1 ? PictureFormat::Ico : PictureFormat::Cur;
    // The first record's type is 1 and " EMF" stands at offset 40, as metafileRecordsInside
    // expects.
    if (b.size() >= 44 && u32(b, 0) == 1 && startsWith(b, " EMF", 40)) return PictureFormat::Emf;
    if (b.size() >= 4 && u32(b, 0) == 0x9AC6CDD7) return PictureFormat::Wmf;  // placeable
    // Without the placeable key: a type of 1 or 2 and a header size of 9 words.
    if (b.size() >= 18 && (u16(b, 0) == 1 || u16(b, 0) == 2) && u16(b, 2) == 9) return PictureFormat::Wmf;
    // The weakest test, of one marker byte, a version up to 5 and an encoding up to 1, so it comes
    // last.
    if (b.size() >= 128 && b[0] == 0x0A && b[1] <= 5 && b[2] <= 1) return PictureFormat::Pcx;
    return PictureFormat::Unknown;
}

std::vector<IconEntry> readIconDirectory(Bytes b) {
    std::vector<IconEntry> out;
    if (b.size() < 6 || u16(b, 0) != 0 || (u16(b, 2) != 1 && u16(b, 2) != 2)) return out;
    const size_t count = u16(b, 4);
    // A 6-byte head, then 16 bytes an entry: 3 entries need 54 bytes.
    if (count == 0 || 6 + count * 16 > b.size()) return out;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 6 + i * 16;
        IconEntry e;
        // A stored 0 means 256.
        e.width = b[at] ? b[at] : 256;
        e.height = b[at + 1] ? b[at + 1] : 256;
        e.bitsPerPixel = u16(b, at + 6);
        e.size = u32(b, at + 8);
        e.offset = u32(b, at + 12);
        // Tests the offset first so size > b.size() - offset cannot underflow; one bad entry
        // empties the whole result.
        if (e.offset > b.size() || e.size > b.size() - e.offset) return {};
        // The image's own header knows its depth better than the directory,
        // whose depth field cursors use for the hot spot.
        Bytes image = b.subspan(e.offset, e.size);
        if (isPng(image) && image.size() >= 26) {
            static const int channels[] = {1, 0, 3, 1, 2, 0, 4};
            const int type = image[25];
            // Bit depth times channels for the IHDR colour type: depth 8 with type 6 gives 8 × 4 =
            // 32, and type 2 gives 24. Unlisted types give 0.
            e.bitsPerPixel = image[24] * (type <= 6 ? channels[type] : 0);
        } else if (image.size() >= 16) {
            // The DIB header's bit count, at the same offset decodeIconDib reads.
            e.bitsPerPixel = u16(image, 14);
        }
        out.push_back(e);
    }
    return out;
}

DecodedPicture decodeIconImage(Bytes b, size_t index, const DecodeLimits& limits) {
    const PictureFormat format = iconFormat(b);
    // The directory is read again, so an index valid for another file fails here rather than
    // reading outside.
    auto entries = readIconDirectory(b);
    if (index >= entries.size()) return failed(format);
    Bytes image = b.subspan(entries[index].offset, entries[index].size);
    if (isPng(image)) {
        Bitmap32 out;
        if (!stb::decodeStill(image, limits.maxTotalBytes, out)) return failed(format);
        return still(format, std::move(out));
    }
    return decodeIconDib(image, limits.maxTotalBytes, format);
}

DecodedPicture decodePicture(Bytes b, const DecodeLimits& limits) {
    const PictureFormat format = sniffPictureFormat(b);
    // Caps whatever the caller asks at 64 times the largest single bitmap.
    const uint64_t budget = std::min(limits.maxTotalBytes, Bitmap32::kMaxBytes * 64);
    switch (format) {
        case PictureFormat::Bmp:
        case PictureFormat::Png:
        case PictureFormat::Jpeg: {
            Bitmap32 image;
            if (!stb::decodeStill(b, budget, image)) return failed(format);
            return still(format, std::move(image));
        }
        case PictureFormat::Gif: {
            DecodedPicture d;
            d.format = format;
            if (!stb::decodeGif(b, budget, d.frames)) return failed(format);
            d.status = DecodeStatus::Ok;
            return d;
        }
        case PictureFormat::Pcx: return decodePcx(b, budget);
        case PictureFormat::Ico:
        case PictureFormat::Cur: return decodeIconDefault(b, budget);
        case PictureFormat::Ani: return decodeAni(b, budget);
        case PictureFormat::Wmf:
        // Metafiles are never rasterised here; the distinct status tells callers to let the system
        // draw them.
        case PictureFormat::Emf: return failed(format, DecodeStatus::NotDecodableHere);
        case PictureFormat::Unknown: break;
    }
    return failed(format);
}

DecodedPicture decodeGraphic(const Graphic& graphic, const DecodeLimits& limits) {
    const std::string& name = graphic.classInfo().name;
    // Decided by class name before the bytes are looked at.
    if (name == "TMetafile") return failed(PictureFormat::Unknown, DecodeStatus::NotDecodableHere);
    DecodedPicture d = decodePicture(graphic.fileBytes(), limits);
    // The system's OLE loader reads picture streams we do not know.
    if (!d.ok() && d.format == PictureFormat::Unknown && name == "TOleGraphic")
        d.status = DecodeStatus::NotDecodableHere;
    return d;
}

bool graphicSize(const Graphic& graphic, int& width, int& height) {
    // Decodes every frame with the default limits just to read the first frame's size.
    DecodedPicture d = decodeGraphic(graphic);
    if (!d.ok()) return false;
    width = d.width();
    height = d.height();
    return true;
}

bool stillPictureSize(const Graphic& graphic, int& width, int& height) {
    const std::vector<uint8_t>& b = graphic.fileBytes();
    const PictureFormat format = sniffPictureFormat(b);
    if (format != PictureFormat::Bmp && format != PictureFormat::Png && format != PictureFormat::Jpeg) return false;
    // Reads only the header, checked against the single-bitmap limit.
    return stb::stillSize(b, Bitmap32::kMaxBytes, width, height);
}

bool metafileRecordsInside(Bytes b) {
    if (b.size() >= 44 && startsWith(b, " EMF", 40)) {
        // Enhanced: records of a 32-bit type and a 32-bit size in bytes, the
        // header first, the end-of-file record last.
        const uint64_t total = u32(b, 48);
        // The total size sits at offset 48 of the header record; it must lie inside the bytes and
        // be at least 88.
        if (total > b.size() || total < 88) return false;
        for (uint64_t pos = 0; pos < total;) {
            if (pos + 8 > total) return false;
            const uint32_t type = u32(b, pos), size = u32(b, pos + 4);
            // Each record must be at least its 8-byte head, a multiple of 4, and inside the total.
            // Walking off the end without the end record gives false.
            if (size < 8 || size % 4 != 0 || size > total - pos) return false;
            if (type == 14) return true;  // EMR_EOF
            pos += size;
        }
        return false;
    }
    // A Windows metafile: a header of nine 16-bit words, then records of a
    // 32-bit size in words and a 16-bit function; a placeable header of 22
    // bytes may stand before it.
    Bytes w = b.size() >= 22 && u32(b, 0) == 0x9AC6CDD7u ? b.subspan(22) : b;
    if (w.size() < 18) return false;
    const uint16_t headerWords = u16(w, 2);
    const uint64_t totalWords = u32(w, 6);
    // Sizes count 16-bit words, so bytes are twice that; the total must hold the 9-word header and
    // one 3-word record.
    if (headerWords != 9 || totalWords * 2 > w.size() || totalWords < 9 + 3) return false;
    for (uint64_t pos = 18; pos < totalWords * 2;) {
        if (pos + 6 > totalWords * 2) return false;
        const uint64_t words = u32(w, pos);
        // A record is at least 3 words: its 4-byte size and 2-byte function.
        if (words < 3 || words * 2 > totalWords * 2 - pos) return false;
        if (u16(w, pos + 4) == 0) return true;  // the end record
        pos += words * 2;
    }
    return false;
}

}  // namespace orb
