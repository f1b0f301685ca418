/*
 * Tests the picture loading and inspection routines on real image bytes that the stb encoder
 * builds in memory. Each test has encode produce PNG, BMP or JPEG bytes and has Files write them
 * into a temporary folder. LoadPictureFromFile then loads them, and the test checks the loaded
 * graphic's class name, PNG transparency flags, region runs, RGBA conversion or layered-image
 * conversion. Files deletes its folder when it is destroyed, so every load happens while the Files
 * object in that test is still alive.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "core/Errors.h"
#include "core/Text.h"
#include "graphics/PictureRoutines.h"

using namespace orb;
namespace fs = std::filesystem;

namespace {

// Pixels given as 0xAARRGGBB, written by the encoder into memory.
std::vector<uint8_t> encode(const std::vector<uint32_t>& argbPixels, int w, int h, const char* kind) {
    // Reorders each 0xAARRGGBB pixel into R, G, B, A bytes, the layout stb takes for four
    // channels; kHalf 0x80FF0000 becomes FF 00 00 80.
    std::vector<uint8_t> rgba;
    for (uint32_t p : argbPixels)
        rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
    std::vector<uint8_t> out;
    // Appends each chunk the encoder emits to the vector passed as ctx, so out ends up holding the
    // whole file.
    auto sink = [](void* ctx, void* data, int size) {
        auto* o = static_cast<std::vector<uint8_t>*>(ctx);
        o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    std::string k = kind;
    if (k == "png") {
        stbi_write_png_to_func(sink, &out, w, h, 4, rgba.data(), w * 4);
    } else if (k == "bmp") {
        // BMP is written with three channels, so alpha is dropped here and a half-transparent
        // pixel loads back opaque. The RGBA and layered-image tests rely on this.
        std::vector<uint8_t> rgb;
        for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
        stbi_write_bmp_to_func(sink, &out, w, h, 3, rgb.data());
    } else {
        // Any kind other than "png" or "bmp" falls through to JPEG at quality 90.
        stbi_write_jpg_to_func(sink, &out, w, h, 4, rgba.data(), 90);
    }
    return out;
}

// One temporary folder per instance, named from the gtest random seed and the object's address, so
// two Files alive at the same time never share a folder.
class Files {
public:
    Files()
        : dir_(fs::temp_directory_path() /
               ("orb-pictures-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                std::to_string(reinterpret_cast<uintptr_t>(this)))) {
        fs::create_directories(dir_);
    }
    ~Files() { fs::remove_all(dir_); }
    // The file's name as project text.
    std::wstring write(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::path p = dir_ / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // flushed before the path is returned and read.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Returns the full path, converted from UTF-8 to the wide text that LoadPictureFromFile
        // takes.
        return utf8ToUtf16(p.string());
    }
    std::wstring folder(const std::string& name) {
        // Makes a directory rather than a file, so a test can check that a path naming a folder is
        // refused.
        fs::create_directory(dir_ / name);
        return utf8ToUtf16((dir_ / name).string());
    }

private:
    fs::path dir_;
};

// Opaque, fully clear and half-transparent values are what drive the opaque, holed and soft cases.
constexpr uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kClear = 0x00000000, kHalf = 0x80FF0000;

// Any exception thrown by the load reaches the caller.
std::unique_ptr<Picture> loaded(Files& files, const std::string& name, const std::vector<uint8_t>& bytes) {
    auto p = std::make_unique<Picture>();
    LoadPictureFromFile(*p, files.write(name, bytes));
    return p;
}

}  // namespace

TEST(PictureRoutines, LoadPictureFromFileChoosesTheKindByExtension) {
    Files files;
    Picture p;
    // Counts onChange calls so the test can check that only a successful load notifies.
    int changes = 0;
    p.onChange = [&] { ++changes; };
    // The upper-case ".JPEG" checks that the choice of kind ignores case.
    LoadPictureFromFile(p, files.write("photo.JPEG", encode(std::vector<uint32_t>(16, kRed), 4, 4, "jpg")));
    EXPECT_EQ(p.graphicClassName(), "TJPEGImage");
    EXPECT_EQ(changes, 1);
    struct Bad {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // Each entry must throw OrbError. broken.png has a PNG-like start but no valid data, and its
    // null message means only the throw is checked, not its text.
    const Bad bad[] = {{"readme.txt", {1, 2, 3}, "Unknown picture file extension (.txt)"},
                       {"noextension", {1, 2, 3}, "Unknown picture file extension (.)"},
                       {"broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3}, nullptr}};
    for (const auto& b : bad) {
        try {
            LoadPictureFromFile(p, files.write(b.name, b.bytes));
            ADD_FAILURE() << b.name << " loaded";
        } catch (const OrbError& e) {
            if (b.message) {
                EXPECT_STREQ(e.what(), b.message);
            }
        }
        // After each failed load, the earlier JPEG graphic and the change count of 1 must both be
        // unchanged.
        EXPECT_EQ(p.graphicClassName(), "TJPEGImage") << b.name << ": the old graphic must stay";
        EXPECT_EQ(changes, 1) << b.name;
    }
    // A folder by a picture's name is no file to read.
    EXPECT_THROW(LoadPictureFromFile(p, files.folder("album.png")), OrbError);
    EXPECT_EQ(p.graphicClassName(), "TJPEGImage");
}

TEST(PictureRoutines, TransparencyOfPngs) {
    Files files;
    struct Case {
        const char* name;
        std::vector<uint32_t> pixels;
        bool transparent, alpha;
    };
    // transparent is set when some pixel has less than full alpha; alpha only when some pixel is
    // partly transparent, so fully clear holes alone do not count.
    const Case cases[] = {{"opaque.png", {kWhite, kRed}, false, false},
                          {"holes.png", {kClear, kRed}, true, false},
                          {"soft.png", {kHalf, kRed}, true, true}};
    for (const auto& c : cases) {
        auto p = loaded(files, c.name, encode(c.pixels, 2, 1, "png"));
        EXPECT_EQ(IsTransparentPng(*p), c.transparent) << c.name;
        EXPECT_EQ(IsAlphaPng(*p), c.alpha) << c.name;
        EXPECT_FALSE(IsTransparentGif(*p)) << c.name;
    }
    // A BMP carries no alpha and an empty Picture has no graphic; both must report not
    // transparent.
    auto bmp = loaded(files, "plain.bmp", encode({kWhite, kRed}, 2, 1, "bmp"));
    EXPECT_FALSE(IsTransparentPng(*bmp));
    EXPECT_FALSE(IsTransparentPng(Picture{}));
}

TEST(PictureRoutines, RegionRunsLeaveOutTransparentOrTopLeftColouredPixels) {
    Files files;
    // With no transparent pixel, the top-left white is the key colour, so only red at x=1 is kept,
    // giving {1,0,2,1} with right and bottom exclusive.
    auto bmp = loaded(files, "shape.bmp", encode({kWhite, kRed, kWhite}, 3, 1, "bmp"));
    EXPECT_EQ(pictureRegionRuns(*bmp->graphic()), (std::vector<IntRect>{{1, 0, 2, 1}}));
    // With transparent pixels, the top-left colour is no key: only the holes go.
    auto png = loaded(files, "shape.png", encode({kWhite, kClear, kWhite}, 3, 1, "png"));
    // The clear pixel at x=1 splits the row, leaving the white pixels at 0 and 2 as two one-pixel
    // runs.
    EXPECT_EQ(pictureRegionRuns(*png->graphic()), (std::vector<IntRect>{{0, 0, 1, 1}, {2, 0, 3, 1}}));
}

TEST(PictureRoutines, PictureToRgbaKeepsAlphaOnlyWherePngOrGifGiveIt) {
    Files files;
    auto png = loaded(files, "soft.png", encode({kHalf}, 1, 1, "png"));
    // The PNG keeps its 0x80 alpha; the BMP lost alpha in encode, so its pixel loads back as
    // exactly kRed.
    EXPECT_EQ(alphaOf(PictureToRGBA(*png->graphic()).pixel(0, 0)), 0x80);
    auto bmp = loaded(files, "plain.bmp", encode({kRed}, 1, 1, "bmp"));
    EXPECT_EQ(PictureToRGBA(*bmp->graphic()).pixel(0, 0), kRed);
}

TEST(PictureRoutines, OnlyASoftEdgedPngWithAnAlphaChannelBecomesALayeredImage) {
    Files files;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool layered;
    };
    // Builds a three-channel PNG by hand, since encode always writes four channels; the stride of
    // 6 is two pixels of three bytes.
    std::vector<uint8_t> rgb;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* o = static_cast<std::vector<uint8_t>*>(ctx);
            o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &rgb, 2, 1, 3, std::vector<uint8_t>{255, 0, 0, 255, 255, 255}.data(), 6);
    const Case cases[] = {
        {"soft.png", encode({kHalf, kRed}, 2, 1, "png"), true},
        {"holes.png", encode({kClear, kRed}, 2, 1, "png"), false},  // a region does for hard edges
        {"colour.png", rgb, false},                                 // no alpha channel at all
        {"plain.bmp", encode({kHalf, kRed}, 2, 1, "bmp"), false},
    };
    for (const Case& c : cases) {
        auto p = loaded(files, c.name, c.bytes);
        // A 1x1 starting image lets a false return be checked to leave the target untouched.
        Bitmap32 image = Bitmap32::create(1, 1, 0x12345678);
        EXPECT_EQ(AlphaPngToImage(*p->graphic(), image), c.layered) << c.name;
        if (!c.layered) {
            EXPECT_EQ(image.width(), 1) << c.name << ": left alone";
            continue;
        }
        // Straight alpha: the colour stays as stored beside its alpha.
        ASSERT_EQ(image.width(), 2);
        // kHalf comes back as 0x80FF0000, not premultiplied to 0x80800000.
        EXPECT_EQ(image.pixel(0, 0), kHalf);
        EXPECT_EQ(image.pixel(1, 0), kRed);
    }
}

TEST(PictureRoutines, VisibleRunsLeaveOutOnlyFullyTransparentPixels) {
    // Neighbouring visible pixels in a row merge into one run: red at x=1 and the nearly clear
    // pixel at x=2 give {1,0,3,1}.
    Bitmap32 image = Bitmap32::create(4, 2, kClear);
    image.setPixel(1, 0, kRed);
    image.setPixel(2, 0, 0x01000000);  // nearly clear still shows
    image.setPixel(0, 1, kWhite);
    image.setPixel(3, 1, kHalf);
    EXPECT_EQ(visibleRuns(image), (std::vector<IntRect>{{1, 0, 3, 1}, {0, 1, 1, 2}, {3, 1, 4, 2}}));
}
