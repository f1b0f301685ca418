// Decoding graphics from their file bytes. Every fixture is assembled here,
// byte by byte, so each test states exactly what the file holds.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/Picture.h"
#include "graphics/PictureDecode.h"
#include "graphics/StbImage.h"
#include "fixtures/pictures/PictureFiles.h"

#if __has_include(<stb/stb_image_write.h>)
// Defined only when the stb writer header is found; the writer is compiled static into this file
// without stdio, and only then are the JPEG tests built.
#define ORB_HAVE_STB_WRITE 1
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop
#endif

using namespace orb;

namespace {

using namespace orb::test;
using PixelFn = std::function<uint32_t(int x, int y)>;

// PNG lengths and CRCs are big-endian, so the highest byte is written first.
void putBE32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

// A BITMAPINFOHEADER and bottom-up rows, 24 or 32 bits; heightField lets
// icons store twice the height.
Bytes dib(int w, int h, int bpp, const PixelFn& px, int heightField) {
    // A 40-byte info header: its size, the width, the height field, one plane, the depth and six
    // zero fields.
    Bytes b;
    put32(b, 40);
    put32(b, uint32_t(w));
    put32(b, uint32_t(heightField));
    put16(b, 1);
    put16(b, uint32_t(bpp));
    for (int i = 0; i < 6; ++i) put32(b, 0);
    // Rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits take 9 bytes and are stored as
    // 12.
    const size_t rowBytes = (size_t(w) * bpp / 8 + 3) / 4 * 4;
    // With a positive height field the rows run bottom-up, so the last row is written first.
    for (int y = h - 1; y >= 0; --y) {
        size_t start = b.size();
        for (int x = 0; x < w; ++x) {
            uint32_t p = px(x, y);
            // Each pixel is stored blue, green, red, and alpha only at 32 bits.
            b.push_back(blueOf(p));
            b.push_back(greenOf(p));
            b.push_back(redOf(p));
            if (bpp == 32) b.push_back(alphaOf(p));
        }
        b.resize(start + rowBytes, 0);
    }
    return b;
}

Bytes bmpFile(int w, int h, int bpp, const PixelFn& px) {
    Bytes body = dib(w, h, bpp, px, h);
    Bytes b;
    putText(b, "BM");
    // The file size counts the 14-byte file header and the DIB.
    put32(b, uint32_t(14 + body.size()));
    put32(b, 0);
    // Pixels start right after the 14-byte file header and the 40-byte info header, as these
    // depths carry no palette.
    put32(b, 14 + 40);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

void pngChunk(Bytes& b, const char* type, const Bytes& data) {
    putBE32(b, uint32_t(data.size()));
    // The CRC covers the type and the data but not the length, so those two are joined before
    // hashing.
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    b.insert(b.end(), typed.begin(), typed.end());
    putBE32(b, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

Bytes pngHeader(uint32_t w, uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    putBE32(ihdr, w);
    putBE32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    pngChunk(b, "IHDR", ihdr);
    return b;
}

Bytes pngFile(int w, int h, const PixelFn& px, bool emptyChunkFirst = false) {
    Bytes b = pngHeader(uint32_t(w), uint32_t(h));
    // A zero-length IDAT ahead of the real one makes the decoder join image data across chunks.
    if (emptyChunkFirst) pngChunk(b, "IDAT", {});
    Bytes raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < w; ++x) {
            uint32_t p = px(x, y);
            raw.insert(raw.end(), {redOf(p), greenOf(p), blueOf(p), alphaOf(p)});
        }
    }
    uLongf n = compressBound(uLong(raw.size()));
    Bytes z(n);
    // compress writes a zlib stream, which is the form PNG image data takes.
    EXPECT_EQ(compress(z.data(), &n, raw.data(), uLong(raw.size())), Z_OK);
    z.resize(n);
    pngChunk(b, "IDAT", z);
    pngChunk(b, "IEND", {});
    return b;
}

// PCX of 8-bit planes, run-length coded; planes 1 uses the trailing palette
// (entry i is grey i), planes 3 takes red, green, blue from the pixel.
Bytes pcxFile(int w, int h, int planes, const PixelFn& px, uint16_t xmaxOverride = 0, uint16_t ymaxOverride = 0) {
    // A 128-byte zeroed header with its fixed fields set; the coded pixel lines follow it
    // directly.
    Bytes b(128, 0);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = 1;
    b[3] = 8;
    auto set16 = [&](size_t at, uint32_t v) {
        b[at] = uint8_t(v);
        b[at + 1] = uint8_t(v >> 8);
    };
    // The maxima are inclusive, so a width of 5 is stored as 4; a nonzero override replaces them
    // to build oversized or empty images.
    set16(8, xmaxOverride ? xmaxOverride : uint32_t(w - 1));
    set16(10, ymaxOverride ? ymaxOverride : uint32_t(h - 1));
    b[65] = uint8_t(planes);
    // Each plane line holds an even number of bytes: 5 pixels take 6, and the spare byte is zero.
    const int bpl = (w + 1) / 2 * 2;
    set16(66, uint32_t(bpl));
    for (int y = 0; y < h; ++y) {
        Bytes line;
        for (int p = 0; p < planes; ++p)
            for (int x = 0; x < bpl; ++x) {
                uint32_t c = x < w ? px(x, y) : 0;
                // With one plane, the blue byte is the palette index; with three, plane 0 takes
                // bits 16-23, plane 1 bits 8-15 and plane 2 bits 0-7.
                line.push_back(planes == 1 ? blueOf(c) : uint8_t(c >> (16 - 8 * p)));
            }
        for (size_t i = 0; i < line.size();) {
            // A run stops at 63, the most that the low six bits of 0xC0 | run can hold; a 70-byte
            // line of one value becomes runs of 63 and 7.
            size_t run = 1;
            while (i + run < line.size() && line[i + run] == line[i] && run < 63) ++run;
            // A byte of 0xC0 or more would be read as a count, so even a single one is written as
            // a run of one.
            if (run > 1 || line[i] >= 0xC0) b.push_back(uint8_t(0xC0 | run));
            b.push_back(line[i]);
            i += run;
        }
    }
    if (planes == 1) {
        // The trailing palette follows this marker byte: 256 entries, entry i grey i.
        b.push_back(0x0C);
        for (int i = 0; i < 256; ++i) b.insert(b.end(), {uint8_t(i), uint8_t(i), uint8_t(i)});
    }
    return b;
}

struct IconImage {
    int w, h;
    Bytes data;
};

Bytes iconFile(const std::vector<IconImage>& images, uint16_t type = 1) {
    Bytes b;
    // The type is 1 for an icon and 2 for a cursor, as the Cur sniff below shows.
    put16(b, 0);
    put16(b, type);
    put16(b, uint32_t(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image.
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (auto& im : images) {
        // Only the low byte of the width and height is kept.
        b.push_back(uint8_t(im.w & 0xFF));
        b.push_back(uint8_t(im.h & 0xFF));
        b.insert(b.end(), {0, 0});
        // Every entry claims 32 bits per pixel whatever its image holds, so any other depth a
        // reader reports must come from the image itself.
        put16(b, 1);
        put16(b, 32);
        put32(b, uint32_t(im.data.size()));
        put32(b, offset);
        offset += uint32_t(im.data.size());
    }
    for (auto& im : images) b.insert(b.end(), im.data.begin(), im.data.end());
    return b;
}

// An icon DIB: colour rows then a one-bit mask; mask(x, y) true means transparent.
Bytes iconDib(int w, int h, int bpp, const PixelFn& px, const std::function<bool(int, int)>& mask) {
    // The height field is doubled because the mask rows follow the colour rows.
    Bytes b = dib(w, h, bpp, px, 2 * h);
    // Mask rows are padded to 4 bytes: a width of 2 needs two bits but takes 4 bytes a row.
    const size_t maskRow = (size_t(w) + 31) / 32 * 4;
    for (int y = h - 1; y >= 0; --y) {
        Bytes row(maskRow, 0);
        for (int x = 0; x < w; ++x)
            if (mask(x, y)) row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// Opaque pixels whose channels vary with position; alphaPattern varies the alpha as well.
uint32_t pattern(int x, int y) { return argb(255, 40 * x, 50 * y, 10 + x + y); }
uint32_t alphaPattern(int x, int y) { return argb(60 * x + 20 * y + 10, 40 * x, 50 * y, 10 + x + y); }

// The ASSERTs on size end the helper before it reads pixels from an image of the wrong size.
void expectImage(const Bitmap32& image, int w, int h, const PixelFn& px) {
    ASSERT_EQ(image.width(), w);
    ASSERT_EQ(image.height(), h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) EXPECT_EQ(image.pixel(x, y), px(x, y)) << "at " << x << "," << y;
}

}  // namespace

// The limit lies between 8192 by 8192, accepted, and 16384 by 8192, refused; a side of 32769, zero
// or a negative one is refused; a bitmap that is made is filled with the given colour down to its
// last pixel.
TEST(Bitmap32, CreationIsBounded) {
    struct Case {
        int w, h;
        bool made;
    } cases[] = {{1, 1, true},   {8192, 8192, true}, {0, 5, false},         {5, 0, false},
                 {-1, 5, false}, {32769, 1, false},  {32768, 32768, false}, {16384, 8192, false}};
    for (auto c : cases) {
        Bitmap32 b = Bitmap32::create(c.w, c.h, 0x12345678);
        EXPECT_EQ(!b.empty(), c.made) << c.w << "x" << c.h;
        if (c.made) {
            EXPECT_EQ(b.pixel(c.w - 1, c.h - 1), 0x12345678u);
        }
    }
}

// Index 5 is row 1, column 2 of a 3-wide bitmap (1 * 3 + 2); red stays 1 at alpha 128, so colours
// are kept straight, not premultiplied.
TEST(Bitmap32, PixelsAreRowMajorStraightArgb) {
    Bitmap32 b = Bitmap32::create(3, 2);
    b.setPixel(2, 1, argb(128, 1, 2, 3));
    EXPECT_EQ(b.pixels()[5], 0x80010203u);
    EXPECT_EQ(b.row(1)[2], 0x80010203u);
    EXPECT_EQ(alphaOf(b.pixel(2, 1)), 128);
    EXPECT_EQ(redOf(b.pixel(2, 1)), 1);
}

// Each still file must be sniffed as its format and decode to one frame of delay 0 with exactly
// the pixels it was built from.
TEST(PictureDecode, StillFormatsDecodeToTheirPixels) {
    struct Case {
        const char* name;
        Bytes file;
        PictureFormat format;
        int w, h;
        PixelFn px;
    } cases[] = {
        {"bmp24", bmpFile(3, 2, 24, pattern), PictureFormat::Bmp, 3, 2, pattern},
        {"bmp32", bmpFile(3, 2, 32, alphaPattern), PictureFormat::Bmp, 3, 2, alphaPattern},
        {"png", pngFile(3, 2, alphaPattern), PictureFormat::Png, 3, 2, alphaPattern},
        {"png, empty data chunk first", pngFile(3, 2, alphaPattern, true), PictureFormat::Png, 3, 2, alphaPattern},
        {"pcx8", pcxFile(5, 2, 1, [](int x, int y) { return argb(255, 30 * x, 30 * x, 30 * x + y * 0); }),
         PictureFormat::Pcx, 5, 2, [](int x, int) { return argb(255, 30 * x, 30 * x, 30 * x); }},
        {"pcx24", pcxFile(5, 3, 3, pattern), PictureFormat::Pcx, 5, 3, pattern},
        {"pcx24-runs", pcxFile(70, 2, 3, [](int, int y) { return argb(255, 200, 7, y); }), PictureFormat::Pcx, 70, 2,
         [](int, int y) { return argb(255, 200, 7, y); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sniffPictureFormat(c.file), c.format);
        DecodedPicture d = decodePicture(c.file);
        ASSERT_TRUE(d.ok());
        EXPECT_EQ(d.format, c.format);
        ASSERT_EQ(d.frames.size(), 1u);
        EXPECT_EQ(d.frames[0].delayMs, 0);
        expectImage(d.frames[0].image, c.w, c.h, c.px);
    }
}

// GIF delays are in hundredths of a second, so 10 and 25 come back as 100 and 250 ms; the second
// frame's indices 3, 3, 0, 0 make its top row colour 3 and its bottom row colour 0.
TEST(PictureDecode, GifGivesEveryFrameWithItsDelay) {
    Bytes gif = gifFile(2, 2, {{{0, 1, 2, 3}, 10}, {{3, 3, 0, 0}, 25}});
    DecodedPicture d = decodePicture(gif);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.format, PictureFormat::Gif);
    ASSERT_EQ(d.frames.size(), 2u);
    EXPECT_EQ(d.frames[0].delayMs, 100);
    EXPECT_EQ(d.frames[1].delayMs, 250);
    expectImage(d.frames[0].image, 2, 2, [](int x, int y) { return kGifColors[y * 2 + x]; });
    expectImage(d.frames[1].image, 2, 2, [](int, int y) { return kGifColors[y == 0 ? 3 : 0]; });
}

// One 100 by 100 frame costs 100 * 100 * 4 = 40000 bytes: a budget of five frames fails all six,
// and a budget of six passes them all.
TEST(PictureDecode, GifFramesBeyondTheBudgetFailTheWhole) {
    std::vector<std::pair<std::vector<uint8_t>, int>> frames(6, {{1}, 1});
    Bytes gif = gifFile(100, 100, frames, 1, 1);
    DecodeLimits tight;
    tight.maxTotalBytes = 100 * 100 * 4 * 5;
    EXPECT_EQ(decodePicture(gif, tight).status, DecodeStatus::Failed);
    tight.maxTotalBytes = 100 * 100 * 4 * 6;
    EXPECT_EQ(decodePicture(gif, tight).frames.size(), 6u);

    // Many small frames on a large canvas, with the default limits.
    Bytes bomb = gifFile(3000, 3000, std::vector<std::pair<std::vector<uint8_t>, int>>(40, {{2}, 1}), 1, 1);
    // A file under 1000 bytes would need 40 frames of 3000 * 3000 * 4 = 36000000 bytes, 1.44 GB in
    // all, which the default limits refuse.
    EXPECT_LT(bomb.size(), 1000u);
    DecodedPicture d = decodePicture(bomb);
    EXPECT_EQ(d.status, DecodeStatus::Failed);
    // A failed decode keeps no partial frames.
    EXPECT_TRUE(d.frames.empty());
}

#ifdef ORB_HAVE_STB_WRITE
// A JPEG file of channels-per-pixel samples, row by row.
Bytes jpegFile(int w, int h, int channels, const std::vector<uint8_t>& samples, int quality) {
    Bytes jpeg;
    // The writer hands the JPEG over in pieces through the callback, which appends each piece to
    // the buffer passed as ctx.
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) {
            auto* out = static_cast<Bytes*>(ctx);
            out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &jpeg, w, h, channels, samples.data(), quality);
    return jpeg;
}

// Columns 0-7 have red 220 and columns 8-15 red 20; the sample points sit well inside each half,
// and the loose thresholds allow for lossy coding.
TEST(PictureDecode, JpegDecodesCloseToItsSource) {
    const int w = 16, h = 8;
    std::vector<uint8_t> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rgb.insert(rgb.end(), {uint8_t(x < 8 ? 220 : 20), 120, uint8_t(y * 20)});
    Bytes jpeg = jpegFile(w, h, 3, rgb, 95);
    ASSERT_EQ(sniffPictureFormat(jpeg), PictureFormat::Jpeg);
    DecodedPicture d = decodePicture(jpeg);
    ASSERT_TRUE(d.ok());
    ASSERT_EQ(d.width(), w);
    ASSERT_EQ(d.height(), h);
    uint32_t left = d.frames[0].image.pixel(2, 4), right = d.frames[0].image.pixel(13, 4);
    EXPECT_EQ(alphaOf(left), 255);
    EXPECT_GT(redOf(left), 180);
    EXPECT_LT(redOf(right), 60);
}

TEST(PictureDecode, AJpegHuffmanTableOfMoreThan256CodesIsRefused) {
    const int w = 8, h = 8;
    std::vector<uint8_t> grey(w * h, 128);
    Bytes jpeg = jpegFile(w, h, 1, grey, 90);
    // An extra table in front of the file's own (which replace it), of 255
    // eight-bit codes and the rest nine bits long: 256 codes fill a table
    // exactly, one more would be written past it. The decoder reads a table
    // while any of the segment's declared length is left, so a length too
    // short for the table must not hide it, nor fill bytes before the start.
    // A failed decode alone would not show the write, hence the guard's own
    // answer too.
    struct Case {
        int codes;
        int declaredLength;  // 0: the table's true length
        int fillBytes;
        bool fits;
    };
    for (const Case& c : {Case{256, 0, 0, true}, Case{257, 0, 0, false}, Case{257, 3, 0, false},
                          Case{300, 17, 0, false}, Case{257, 0, 2, false}}) {
        // Marker FF C4, two length bytes set below, a class and id byte of 0, then 16 counts of
        // codes by length and one symbol byte per code.
        Bytes table = {0xFF, 0xC4, 0, 0, 0x00};
        for (int bits = 1; bits <= 16; ++bits)
            table.push_back(uint8_t(bits == 8 ? 255 : bits == 9 ? c.codes - 255 : 0));
        table.insert(table.end(), size_t(c.codes), 0);
        // The length counts its own two bytes but not the marker: 256 codes give 5 + 16 + 256 - 2
        // = 275.
        const size_t length = c.declaredLength ? size_t(c.declaredLength) : table.size() - 2;
        table[2] = uint8_t(length >> 8);
        table[3] = uint8_t(length);
        Bytes file = jpeg;
        // The table goes right after the start-of-image marker, ahead of the tables the encoder
        // wrote.
        file.insert(file.begin() + 2, table.begin(), table.end());
        // Fill bytes of 0xFF go in after the first byte of the file.
        file.insert(file.begin() + 1, size_t(c.fillBytes), 0xFF);
        SCOPED_TRACE(testing::Message() << c.codes << " codes, length " << c.declaredLength << ", fill "
                                        << c.fillBytes);
        EXPECT_EQ(stb::jpegHuffmanTablesFit(file), c.fits);
        // The decode is checked only for the cases without fill bytes.
        if (c.fillBytes == 0) {
            EXPECT_EQ(decodePicture(file).ok(), c.fits);
        }
    }
}
#endif

TEST(PictureDecode, IconImagesHonourTheirMask) {
    // The pixels on the diagonal are masked.
    auto mask = [](int x, int y) { return x == y; };
    Bytes ico = iconFile({{2, 2, iconDib(2, 2, 24, pattern, mask)}});
    DecodedPicture d = decodePicture(ico);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.format, PictureFormat::Ico);
    // A masked pixel keeps its colour with alpha 0, hence pattern & 0xFFFFFF; the other 24-bit
    // pixels stay opaque.
    expectImage(d.frames[0].image, 2, 2,
                [&](int x, int y) { return mask(x, y) ? pattern(x, y) & 0xFFFFFF : pattern(x, y); });

    // A 32-bit image keeps its own alpha; a PNG image is taken as it is.
    Bytes both = iconFile(
        {{2, 2, iconDib(2, 2, 32, alphaPattern, [](int, int) { return false; })}, {3, 3, pngFile(3, 3, alphaPattern)}},
        2);
    // Type 2 in the directory makes the file sniff as a cursor.
    EXPECT_EQ(sniffPictureFormat(both), PictureFormat::Cur);
    // Image 0 by index is the 2 by 2 DIB; decodePicture with no index takes the 3 by 3 PNG as the
    // largest.
    DecodedPicture first = decodeIconImage(both, 0);
    ASSERT_TRUE(first.ok());
    expectImage(first.frames[0].image, 2, 2, alphaPattern);
    DecodedPicture largest = decodePicture(both);
    ASSERT_TRUE(largest.ok());
    expectImage(largest.frames[0].image, 3, 3, alphaPattern);
}

TEST(PictureDecode, IconDirectoryGivesEachImageItsOwnDepth) {
    auto none = [](int, int) { return false; };
    Bytes ico = iconFile({{16, 16, iconDib(16, 16, 24, pattern, none)},
                          {48, 48, iconDib(48, 48, 32, alphaPattern, none)},
                          {32, 32, pngFile(32, 32, pattern)}});
    // Every entry claims 32 bits, yet the first is reported at 24, the depth its DIB holds.
    auto entries = readIconDirectory(ico);
    ASSERT_EQ(entries.size(), 3u);
    const int sides[] = {16, 48, 32}, depths[] = {24, 32, 32};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[i].width, sides[i]);
        EXPECT_EQ(entries[i].height, sides[i]);
        EXPECT_EQ(entries[i].bitsPerPixel, depths[i]);
    }
    // Without a target the largest image is decoded.
    DecodedPicture d = decodePicture(ico);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.width(), 48);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(decodeIconImage(ico, i).width(), sides[i]);
    // Index 3 is past the three entries and fails.
    EXPECT_FALSE(decodeIconImage(ico, 3).ok());
}

TEST(PictureDecode, AnimatedCursorFollowsSequenceAndRates) {
    Bytes red = iconFile({{1, 1, pngFile(1, 1, [](int, int) { return argb(255, 255, 0, 0); })}}, 2);
    Bytes blue = iconFile({{1, 1, pngFile(1, 1, [](int, int) { return argb(255, 0, 0, 255); })}}, 2);
    Bytes body;
    putText(body, "ACON");
    // A RIFF chunk: id, little-endian size, data, and a zero pad after odd data.
    auto chunk = [](Bytes& b, const char* id, const Bytes& data) {
        putText(b, id);
        put32(b, uint32_t(data.size()));
        b.insert(b.end(), data.begin(), data.end());
        if (data.size() & 1) b.push_back(0);
    };
    Bytes anih;
    // The anih header chunk, written as nine 32-bit values.
    for (uint32_t v : {36u, 2u, 3u, 0u, 0u, 0u, 0u, 6u, 1u}) put32(anih, v);
    chunk(body, "anih", anih);
    Bytes rate, seq;
    // Rates are sixtieths of a second per step: 6, 12 and 3 give the 100, 200 and 50 ms expected
    // below.
    for (uint32_t v : {6u, 12u, 3u}) put32(rate, v);
    // The sequence picks icons by index: 1, 0, 1 gives blue, red, blue.
    for (uint32_t v : {1u, 0u, 1u}) put32(seq, v);
    chunk(body, "rate", rate);
    chunk(body, "seq ", seq);
    Bytes fram;
    putText(fram, "fram");
    chunk(fram, "icon", red);
    chunk(fram, "icon", blue);
    chunk(body, "LIST", fram);
    Bytes ani;
    chunk(ani, "RIFF", body);

    DecodedPicture d = decodePicture(ani);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.format, PictureFormat::Ani);
    ASSERT_EQ(d.frames.size(), 3u);
    const uint32_t expected[] = {argb(255, 0, 0, 255), argb(255, 255, 0, 0), argb(255, 0, 0, 255)};
    const int delays[] = {100, 200, 50};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d.frames[i].image.pixel(0, 0), expected[i]);
        EXPECT_EQ(d.frames[i].delayMs, delays[i]);
    }
}

TEST(PictureDecode, FrameListsNestedDeeperThanAnyStackStillDecode) {
    // Three hundred thousand frame lists inside each other, the icon in the
    // innermost: twelve bytes a level, a few megabytes in all.
    const Bytes icon = iconFile({{1, 1, pngFile(1, 1, [](int, int) { return argb(255, 0, 255, 0); })}}, 2);
    // Each level is 12 bytes ("LIST", its size, "fram"), so 300000 levels take 3.6 MB before the
    // icon.
    constexpr uint32_t kDepth = 300000;
    Bytes iconChunk;
    putText(iconChunk, "icon");
    put32(iconChunk, uint32_t(icon.size()));
    iconChunk.insert(iconChunk.end(), icon.begin(), icon.end());
    if (icon.size() & 1) iconChunk.push_back(0);
    // The innermost list holds "fram" and the icon chunk; each level further out adds 12 bytes to
    // the size.
    const uint32_t innermost = 4 + uint32_t(iconChunk.size());
    Bytes body;
    putText(body, "ACON");
    // Counts down, so the outermost list, with the largest size, is written first.
    for (uint32_t level = kDepth; level-- > 0;) {
        putText(body, "LIST");
        put32(body, innermost + 12 * level);
        putText(body, "fram");
    }
    body.insert(body.end(), iconChunk.begin(), iconChunk.end());
    Bytes ani;
    putText(ani, "RIFF");
    put32(ani, uint32_t(body.size()));
    ani.insert(ani.end(), body.begin(), body.end());

    // One frame must come out of the innermost icon, however many lists enclose it.
    DecodedPicture d = decodePicture(ani);
    ASSERT_TRUE(d.ok());
    ASSERT_EQ(d.frames.size(), 1u);
    EXPECT_EQ(d.frames[0].image.pixel(0, 0), argb(255, 0, 255, 0));
}

namespace {

// An enhanced metafile of a header record and an end record; a record's size
// can be set to whatever a hostile file would claim.
Bytes enhancedMetafile(uint32_t headerSize = 88, uint32_t endSize = 20, uint32_t totalClaimed = 0) {
    Bytes b;
    put32(b, 1);  // EMR_HEADER
    put32(b, headerSize);
    while (b.size() < 40) put32(b, 0);
    // The signature sits at offset 40, after zeroed header fields.
    putText(b, " EMF");
    put32(b, 0x10000);
    // The total size the header claims, 108 by default, the two records together.
    put32(b, totalClaimed ? totalClaimed : 88 + 20);
    while (b.size() < 88) put32(b, 0);
    // The end record starts at byte 88 and is padded below to reach 108, whatever sizes the
    // records claim.
    put32(b, 14);  // EMR_EOF
    put32(b, endSize);
    while (b.size() < 108) put32(b, 0);
    return b;
}

// A Windows metafile: its header, one record and the end record, with or
// without the 22-byte placeable header before it.
Bytes windowsMetafile(uint32_t recordWords = 4, bool placeable = false) {
    Bytes b;
    if (placeable) {
        // The placeable header's first word, then zeros up to its 22 bytes.
        put32(b, 0x9AC6CDD7u);
        while (b.size() < 22) b.push_back(0);
    }
    for (uint16_t v : {1, 9, 0x300}) put16(b, v);
    put32(b, 9 + 4 + 3);                          // size in words: header, record, end
    for (uint16_t v : {0, 0, 0, 0}) put16(b, v);  // objects, largest record, parameters
    // A record size counts 16-bit words: 4 words hold this size, the function and one parameter.
    put32(b, recordWords);
    put16(b, 0x0103);  // SetMapMode
    put16(b, 1);
    put32(b, 3);
    put16(b, 0);  // the end record
    return b;
}

}  // namespace

TEST(PictureDecode, OnlyMetafilesWhoseRecordsStayInsideGoToTheSystem) {
    struct Case {
        const char* what;
        Bytes bytes;
        bool inside;
    };
    // Cut to 100 bytes, inside the end record that starts at 88.
    Bytes truncated = enhancedMetafile();
    truncated.resize(100);
    for (const Case& c : std::vector<Case>{
             {"enhanced", enhancedMetafile(), true},
             {"enhanced, total past the end", enhancedMetafile(88, 20, 100000), false},
             {"enhanced, header record past the end", enhancedMetafile(0x7FFFFFF0u), false},
             {"enhanced, record shorter than its head", enhancedMetafile(88, 4), false},
             {"enhanced, cut before its end record", truncated, false},
             {"windows", windowsMetafile(), true},
             {"windows, placeable", windowsMetafile(4, true), true},
             {"windows, record past the end", windowsMetafile(0x10000000u), false},
             {"windows, record of no length", windowsMetafile(0), false},
             {"nothing like one", Bytes(64, 0x41), false},
         })
        EXPECT_EQ(metafileRecordsInside(c.bytes), c.inside) << c.what;
}

TEST(PictureDecode, MetafilesAreLeftToTheSystem) {
    // A bare header, record type 1 with " EMF" at offset 40, is enough for decodePicture to hand
    // the bytes on.
    Bytes emf(44, 0);
    emf[0] = 1;
    std::memcpy(emf.data() + 40, " EMF", 4);
    Bytes wmf = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0};
    // Metafiles report NotDecodableHere rather than Failed.
    for (const Bytes& b : {emf, wmf}) EXPECT_EQ(decodePicture(b).status, DecodeStatus::NotDecodableHere);
}

TEST(PictureDecode, HostileBytesFailCleanly) {
    Bytes giantBmp = bmpFile(1, 1, 24, pattern);
    // Bytes 18-19 and 22-23 are the low halves of the DIB width and height (14-byte file header,
    // then the 4-byte size), giving 65535 by 65535.
    giantBmp[18] = giantBmp[19] = giantBmp[22] = giantBmp[23] = 0xFF;
    Bytes zeroBmp = bmpFile(1, 1, 24, pattern);
    zeroBmp[18] = 0;
    // A PNG header of 65535 by 65535 with a tiny image data chunk.
    Bytes giantPng = pngHeader(65535, 65535);
    pngChunk(giantPng, "IDAT", {0x78, 0x9C, 0x03, 0x00});
    Bytes zeroPng = pngFile(1, 1, pattern);
    zeroPng[19] = 0;  // width 0; the CRC is now wrong as well
    Bytes giantGif = gifFile(1, 1, {{{0}, 1}});
    // Bytes 6-9 hold the GIF screen width and height, each set to 65535.
    giantGif[6] = giantGif[7] = giantGif[8] = giantGif[9] = 0xFF;
    Bytes zeroGif = gifFile(1, 1, {{{0}, 1}});
    // Screen width 0.
    zeroGif[6] = zeroGif[7] = 0;
    Bytes giantIco = iconFile({{1, 1, iconDib(1, 1, 24, pattern, [](int, int) { return false; })}});
    giantIco[22 + 4] = giantIco[22 + 5] = 0xFF;  // DIB width 65535
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"giant bmp", giantBmp},
        {"zero bmp", zeroBmp},
        {"giant png", giantPng},
        {"zero png", zeroPng},
        {"giant gif", giantGif},
        {"zero gif", zeroGif},
        {"giant pcx", pcxFile(1, 1, 3, pattern, 65535, 65535)},
        {"zero pcx", pcxFile(1, 1, 3, pattern, 0, 0xFFFF)},
        {"giant icon image", giantIco},
        {"icon offset outside", Bytes{0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 32, 0, 4, 0, 0, 0, 0xF0, 0xFF, 0, 0}},
        {"not a picture", Bytes{'h', 'e', 'l', 'l', 'o'}},
    };
    // Each hostile file must fail and leave no frames.
    for (auto& c : cases) {
        DecodedPicture d = decodePicture(c.file);
        EXPECT_EQ(d.status, DecodeStatus::Failed) << c.name;
        EXPECT_TRUE(d.frames.empty()) << c.name;
    }
}

// Every prefix of each good file, from empty to one byte short, must either decode to frames of
// positive width or fail with none.
TEST(PictureDecode, EveryTruncationEndsInAResult) {
    const Bytes files[] = {bmpFile(3, 2, 24, pattern),
                           pngFile(3, 2, alphaPattern),
                           gifFile(2, 2, {{{0, 1, 2, 3}, 10}, {{3, 3, 0, 0}, 25}}),
                           pcxFile(5, 3, 3, pattern),
                           pcxFile(5, 2, 1, pattern),
                           iconFile({{2, 2, iconDib(2, 2, 24, pattern, [](int, int) { return true; })}})};
    for (const Bytes& file : files)
        for (size_t n = 0; n < file.size(); ++n) {
            DecodedPicture d = decodePicture(std::span<const uint8_t>(file.data(), n));
            if (d.ok()) {
                ASSERT_FALSE(d.frames.empty());
                EXPECT_GT(d.width(), 0);
            } else {
                EXPECT_TRUE(d.frames.empty());
            }
        }
}

TEST(PictureDecode, GraphicsDecodeOnDemand) {
    // Graphics are created by class name and hold only their file bytes until decodeGraphic
    // decodes them.
    auto gif = GraphicRegistry::instance().create("TGIFImage");
    ASSERT_TRUE(gif);
    gif->setFileBytes(gifFile(2, 2, {{{0, 1, 2, 3}, 10}, {{3, 3, 0, 0}, 25}}));
    DecodedPicture d = decodeGraphic(*gif);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.frames.size(), 2u);
    int w = 0, h = 0;
    // graphicSize reports the decoded size through its out parameters and returns whether it found
    // one.
    ASSERT_TRUE(graphicSize(*gif, w, h));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);

    // A stored PCX graphic holds a BMP.
    auto pcx = GraphicRegistry::instance().create("TJvPcx");
    // The PCX graphic decodes from BMP bytes, as its size of 4 shows.
    pcx->setFileBytes(bmpFile(4, 1, 24, pattern));
    ASSERT_TRUE(graphicSize(*pcx, w, h));
    EXPECT_EQ(w, 4);

    auto meta = GraphicRegistry::instance().create("TMetafile");
    meta->setFileBytes({1, 2, 3, 4, 5});
    // Metafile and OLE graphics are left to the system whatever bytes they hold.
    EXPECT_EQ(decodeGraphic(*meta).status, DecodeStatus::NotDecodableHere);
    auto ole = GraphicRegistry::instance().create("TOleGraphic");
    ole->setFileBytes({9, 9, 9, 9});
    EXPECT_EQ(decodeGraphic(*ole).status, DecodeStatus::NotDecodableHere);
    auto empty = GraphicRegistry::instance().create("TPNGObject");
    // A graphic that holds no bytes has no size.
    EXPECT_FALSE(graphicSize(*empty, w, h));
}
