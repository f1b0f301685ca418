/*
 * Loads pictures from files and answers questions about a picture's transparency and shape by
 * decoding its graphic's bytes. LoadPictureFromFile picks a graphic class from the extension,
 * reads the file, and keeps the graphic only if it decodes or is of a kind the system draws. The
 * transparency checks, PictureToRGBA and AlphaPngToImage each decode afresh, so nothing is cached
 * between calls. pictureRegionRuns turns a picture into one-row rectangles, from alpha for keyed
 * GIF and PNG or from colour otherwise.
 */
#include "graphics/PictureRoutines.h"

#include <algorithm>

#include "core/Errors.h"
#include "core/FileBytes.h"
#include "core/Text.h"
#include "graphics/PictureDecode.h"

namespace orb {

namespace {

// ".ext" of the file's name, as std::filesystem::path::extension() has it.
std::wstring extensionOf(const std::wstring& fileName) {
    const size_t start = fileName.find_last_of(L"\\/:");
    const std::wstring_view name = std::wstring_view(fileName).substr(start == std::wstring::npos ? 0 : start + 1);
    const size_t dot = name.rfind(L'.');
    // The last dot after the last separator: "a.tar.gz" gives ".gz". A leading dot as in ".cfg"
    // and the name ".." give no extension.
    return dot == std::wstring_view::npos || dot == 0 || name == L".." ? std::wstring()
                                                                       : std::wstring(name.substr(dot));
}

// Empty when the picture holds no graphic, so the class checks below return false.
std::string className(const Picture& p) { return p.graphic() ? p.graphic()->classInfo().name : std::string(); }

// 0 none, 1 only fully transparent pixels, 2 some partly transparent.
int transparencyOf(const Picture& picture) {
    if (!picture.graphic()) return 0;
    DecodedPicture d = decodeGraphic(*picture.graphic());
    if (!d.ok()) return 0;
    int kind = 0;
    for (const auto& frame : d.frames)
        for (uint32_t p : frame.image.pixels()) {
            uint8_t a = alphaOf(p);
            if (a == 0)
                kind = std::max(kind, 1);
            else if (a < 255)
                return 2;
        }
    return kind;
}

}  // namespace

void LoadPictureFromFile(Picture& picture, const std::wstring& fileName) {
    std::wstring extension = extensionOf(fileName);
    auto kind = GraphicClassForExtension(extension);
    if (!kind) {
        // Drops the dot that the message adds back: a file named "photo" reports "(.)".
        std::string bare = utf16ToUtf8(extension.empty() ? extension : extension.substr(1));
        throw OrbError("Unknown picture file extension (." + bare + ")");
    }
    std::optional<std::vector<uint8_t>> bytes = readFileBytes(fileName);
    if (!bytes) throw OrbError("Cannot open file \"" + utf16ToUtf8(fileName) + "\"");
    // Creates the graphic from the registry by class name.
    auto graphic = GraphicRegistry::instance().create(*kind);
    if (!graphic) throw OrbError("Unknown picture file extension (." + *kind + ")");
    graphic->setFileBytes(*std::move(bytes));
    // A picture never holds a graphic that cannot be shown.
    if (decodeGraphic(*graphic).status == DecodeStatus::Failed)
        throw OrbError("Invalid picture data in " + utf16ToUtf8(fileName));
    picture.setGraphic(std::move(graphic));
}

bool IsTransparentGif(const Picture& picture) {
    return className(picture) == "TGIFImage" && transparencyOf(picture) > 0;
}
bool IsTransparentPng(const Picture& picture) {
    return className(picture) == "TPNGObject" && transparencyOf(picture) > 0;
}
bool IsAlphaPng(const Picture& picture) { return className(picture) == "TPNGObject" && transparencyOf(picture) == 2; }

Bitmap32 PictureToRGBA(const Graphic& graphic) {
    DecodedPicture d = decodeGraphic(graphic);
    if (!d.ok()) return {};
    Bitmap32 image = std::move(d.frames.front().image);
    const std::string& name = graphic.classInfo().name;
    // Alpha is kept only where class and content agree; a TPNGObject whose bytes hold a BMP is
    // made opaque.
    bool keepsAlpha = (name == "TPNGObject" && d.format == PictureFormat::Png) ||
                      (name == "TGIFImage" && d.format == PictureFormat::Gif);
    if (!keepsAlpha)
        for (auto& p : image.pixels()) p |= 0xFF000000u;
    return image;
}

bool AlphaPngToImage(const Graphic& graphic, Bitmap32& image) {
    if (graphic.classInfo().name != "TPNGObject") return false;
    // The colour type sits in the header chunk right after the signature: 4
    // is grey with alpha, 6 colour with alpha.
    const std::vector<uint8_t>& bytes = graphic.fileBytes();
    // 8 signature bytes, 8 of chunk length and type, then 9 of width, height and bit depth put the
    // colour type at byte 25.
    constexpr size_t kColourTypeAt = 8 + 8 + 9;
    if (bytes.size() <= kColourTypeAt || (bytes[kColourTypeAt] != 4 && bytes[kColourTypeAt] != 6)) return false;
    DecodedPicture d = decodeGraphic(graphic);
    if (!d.ok()) return false;
    const Bitmap32& decoded = d.frames.front().image;
    const bool partial = std::any_of(decoded.pixels().begin(), decoded.pixels().end(),
                                     [](uint32_t p) { return alphaOf(p) != 0 && alphaOf(p) != 255; });
    // A PNG whose alpha is only 0 or 255 returns false and leaves image untouched.
    if (!partial) return false;
    image = decoded;
    return true;
}

std::vector<IntRect> visibleRuns(const Bitmap32& image) {
    std::vector<IntRect> runs;
    for (int y = 0; y < image.height(); ++y) {
        const uint32_t* row = image.row(y);
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && alphaOf(row[x]) == 0) ++x;
            int start = x;
            while (x < image.width() && alphaOf(row[x]) != 0) ++x;
            // One rectangle per maximal run of nonzero alpha, one pixel high with the right edge
            // exclusive: row 3 with alpha 0, 255, 255, 0 gives {1, 3, 3, 4}.
            if (x > start) runs.push_back({start, y, x, y + 1});
        }
    }
    return runs;
}

std::vector<IntRect> pictureRegionRuns(const Graphic& graphic) {
    DecodedPicture d = decodeGraphic(graphic);
    if (!d.ok()) return {};
    const Bitmap32& image = d.frames.front().image;
    bool keyedByAlpha = false;
    // Alpha keying is used only for GIF and PNG with at least one fully transparent pixel.
    if (d.format == PictureFormat::Gif || d.format == PictureFormat::Png)
        for (uint32_t p : image.pixels())
            if (alphaOf(p) == 0) {
                keyedByAlpha = true;
                break;
            }
    // The decoder already turned the transparent colour into alpha 0.
    if (keyedByAlpha) return visibleRuns(image);
    std::vector<Rgb> pixels(image.pixels().size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        uint32_t p = image.pixels()[i];
        // Packs red into the low byte, then green, then blue, for opaqueRuns, which is given the
        // first pixel's colour.
        pixels[i] =
            static_cast<Rgb>(redOf(p)) | (static_cast<Rgb>(greenOf(p)) << 8) | (static_cast<Rgb>(blueOf(p)) << 16);
    }
    return opaqueRuns(image.width(), image.height(), pixels.data(), pixels.empty() ? 0 : pixels[0], 0);
}

}  // namespace orb
