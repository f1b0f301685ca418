/*
 * Reads and writes pictures as project streams hold them. A Picture owns at most one Graphic, made
 * by class name through the GraphicRegistry singleton and filled by that graphic's readData.
 * StoredGraphic keeps the raw file bytes and reads or writes them in one of three layouts:
 * length-prefixed, whole-rest, or the metafile form whose count includes itself. The ClassInfo
 * records for the graphic kinds are made once and kept for the program, so registry entries and
 * factories can hold references to them. Change notices pass from a graphic to its picture's
 * onChange.
 */
#include "core/Picture.h"

#include "core/Errors.h"

namespace orb {

// Handles a graphic published directly as a property. Its Data holds only the graphic's own bytes,
// with no class name in front, unlike Picture's Data. Any other name returns false so the caller
// deals with it.
bool Graphic::readDefinedProperty(std::string_view name, const Value& value) {
    if (name != "Data") return false;
    if (value.tag != ValueTag::Binary) throw ReadError(kInvalidPropertyValue);
    MemoryView data({reinterpret_cast<const uint8_t*>(value.bytes.data()), value.bytes.size()});
    readData(data);
    return true;
}

namespace {
// Collects every byte up to the stream's end in 64 KiB chunks and stops at the first zero-length
// read, so it also works when the stream's size is unknown.
std::vector<uint8_t> readRest(Stream& s) {
    std::vector<uint8_t> out;
    uint8_t buf[65536];
    for (;;) {
        size_t n = s.read(buf, sizeof buf);
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}
std::vector<uint8_t> readCounted(Stream& s, uint32_t n) {
    // The surrounding binary value bounds the data, so n cannot exceed what exists.
    int64_t left = s.size() - s.position();
    // size() is -1 when the stream cannot know its size; then this check is skipped and readExact
    // catches a short read instead. Example: size 100, position 96 and n 10 give left 4, which
    // throws before anything is allocated.
    if (left >= 0 && n > left) throw StreamError(kStreamReadError);
    std::vector<uint8_t> out(n);
    s.readExact(out.data(), n);
    return out;
}
}  // namespace

void StoredGraphic::readData(Stream& s) {
    switch (layout_) {
        case GraphicDataLayout::WholeRest: bytes_ = readRest(s); break;
        // A 32-bit little-endian count, then that many bytes.
        case GraphicDataLayout::LengthPrefixed: bytes_ = readCounted(s, s.readU32()); break;
        case GraphicDataLayout::Metafile: {
            uint32_t n = s.readU32();
            // Four bytes or fewer hold no picture; the length counts itself.
            if (n <= 4) {
                bytes_.clear();
                break;
            }
            // Example: n 104 reads 100 bytes of picture.
            bytes_ = readCounted(s, n - 4);
            break;
        }
    }
    // Fires after every read, the emptied metafile case included.
    changed();
}

void StoredGraphic::writeData(Stream& s) const {
    switch (layout_) {
        case GraphicDataLayout::WholeRest: s.writeExact(bytes_.data(), bytes_.size()); break;
        case GraphicDataLayout::LengthPrefixed:
            s.writeU32(static_cast<uint32_t>(bytes_.size()));
            s.writeExact(bytes_.data(), bytes_.size());
            break;
        case GraphicDataLayout::Metafile:
            // Mirrors readData: an empty picture writes 0, which reads back as empty, and 100
            // bytes are written with a count of 104.
            s.writeU32(bytes_.empty() ? 0 : static_cast<uint32_t>(bytes_.size() + 4));
            s.writeExact(bytes_.data(), bytes_.size());
            break;
    }
}

namespace {
// Returns one ClassInfo per graphic name, created on first request and kept for the program. Each
// unique_ptr keeps its record at a fixed address while the vector grows, so references already
// handed out stay valid.
const ClassInfo& graphicInfo(const char* name) {
    // One static per name; the table has no published properties of its own.
    static std::vector<std::unique_ptr<ClassInfo>> infos;
    for (auto& i : infos)
        if (i->name == name) return *i;
    infos.push_back(std::make_unique<ClassInfo>(ClassInfo{name, &graphicClass(), {}, {}}));
    return *infos.back();
}
}  // namespace

const ClassInfo& graphicClass() {
    static const ClassInfo info{"TGraphic", &Persistent::staticClass(), {}, {}};
    return info;
}
const ClassInfo& bitmapClass() { return graphicInfo("TBitmap"); }
const ClassInfo& iconClass() { return graphicInfo("TIcon"); }
const ClassInfo& pngClass() { return graphicInfo("TPNGObject"); }

GraphicRegistry& GraphicRegistry::instance() {
    static GraphicRegistry registry;
    return registry;
}

GraphicRegistry::GraphicRegistry() {
    auto kind = [this](const ClassInfo& info, GraphicDataLayout layout) {
        // The factory captures info by reference; this holds because every record passed here
        // comes from a function-local static.
        add(info, [&info, layout] { return std::make_unique<StoredGraphic>(info, layout); });
    };
    kind(bitmapClass(), GraphicDataLayout::LengthPrefixed);
    kind(graphicInfo("TJvPcx"), GraphicDataLayout::LengthPrefixed);  // stored as a BMP
    kind(iconClass(), GraphicDataLayout::WholeRest);
    kind(graphicInfo("TMetafile"), GraphicDataLayout::Metafile);
    kind(graphicInfo("TJPEGImage"), GraphicDataLayout::LengthPrefixed);
    kind(pngClass(), GraphicDataLayout::WholeRest);
    kind(graphicInfo("TGIFImage"), GraphicDataLayout::LengthPrefixed);
    kind(graphicInfo("TJvAni"), GraphicDataLayout::WholeRest);
    kind(graphicInfo("TOleGraphic"), GraphicDataLayout::WholeRest);
}

void GraphicRegistry::add(const ClassInfo& info, GraphicFactory factory) {
    entries_.push_back({&info, std::move(factory)});
}

const ClassInfo* GraphicRegistry::find(std::string_view className) const {
    // Searching from the back lets a later add of the same name shadow an earlier one without
    // removing it.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->info->name == className) return it->info;
    return nullptr;
}

std::unique_ptr<Graphic> GraphicRegistry::create(std::string_view className) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->info->name == className) return it->factory();
    return nullptr;
}

const ClassInfo& Picture::staticClass() {
    static const ClassInfo info{"TPicture", &Persistent::staticClass(), {}, {}};
    return info;
}

// Links the new graphic's changes to this picture's onChange, then fires onChange once for the
// swap itself, including when the graphic is null.
void Picture::setGraphic(std::unique_ptr<Graphic> graphic) {
    graphic_ = std::move(graphic);
    if (graphic_)
        graphic_->onChange = [this] {
            if (onChange) onChange();
        };
    if (onChange) onChange();
}

bool Picture::readDefinedProperty(std::string_view name, const Value& value) {
    if (name != "Data") return false;
    if (value.tag != ValueTag::Binary) throw ReadError(kInvalidPropertyValue);
    MemoryView data({reinterpret_cast<const uint8_t*>(value.bytes.data()), value.bytes.size()});
    // The data is one length byte, that many bytes of class name, then the graphic's own data; for
    // example 7, "TBitmap", a 32-bit count and the bitmap file.
    uint8_t len = data.readU8();
    std::string className(len, '\0');
    data.readExact(className.data(), len);
    auto graphic = GraphicRegistry::instance().create(className);
    if (!graphic) {
        // An unknown graphic kind is tolerated: the picture stays empty.
        setGraphic(nullptr);
        return true;
    }
    // readData runs before setGraphic links the graphic to this picture, so a load fires the
    // picture's onChange exactly once, from setGraphic.
    graphic->readData(data);
    setGraphic(std::move(graphic));
    return true;
}

}  // namespace orb
