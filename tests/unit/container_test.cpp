// The project container: header variants, compression, the client size, and
// finding a container appended to the program file.
#include <gtest/gtest.h>
#include <zlib.h>

#include "AllocationProbe.h"
#include "TestSupport.h"
#include "project/Container.h"

namespace orbtest {
namespace {

using std::string_literals::operator""s;

// The tests below expect a file without these exact eleven bytes at the read position to go
// unrecognised, and the check to be case-sensitive.
const std::string kMagic = "OrbDataFile";
// When this pair follows the magic, sixteen further bytes are skipped before the body, whatever
// they hold; other bytes after the magic are read as the start of the body.
const std::string kVersion = "\xBC\x07"s;
// Starts a compressed block: a 32-bit little-endian length N follows, then N bytes of zlib data,
// as compressedBody lays it out.
const std::string kMarker = "\x85\x80\x56\x54"s;

// Compresses at level 6 into a buffer of compressBound's worst-case size, then trims it to the
// length compress2 writes back into size. EXPECT_EQ rather than ASSERT_EQ, since a fatal assertion
// cannot be used in a function that returns a string.
std::string zlibCompress(const std::string& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                        static_cast<uLong>(data.size()), 6),
              Z_OK);
    out.resize(size);
    return out;
}

// Serialises a main form with caption "Loaded", a 300 x 200 client area, one button, and a picture
// whose data is a class name, a 32-bit byte count and that many 'b' bytes. The picture argument
// sets that count, so sampleStream(10000) gives a stream over 10000 bytes long.
std::string sampleStream(size_t picture = 16) {
    return stringOfBytes(objectTreeToBytes(
        mainForm({prop("Caption", str("Loaded")), prop("ClientWidth", intOf(ValueTag::Int16, 300)),
                  prop("ClientHeight", intOf(ValueTag::Int16, 200)),
                  prop("Picture.Data", binary(shortString("TBitmap") + le32(picture) + std::string(picture, 'b')))},
                 {object("TOrbButton", "Button1", {prop("Caption", str("Go"))})})));
}

// The body layout used behind the header when the stream is compressed: the marker, then the
// compressed length as a little-endian dword, then the zlib bytes.
std::string compressedBody(const std::string& stream) {
    std::string z = zlibCompress(stream);
    return kMarker + le32(z.size()) + z;
}

// Outcome of one readContainer call: whether the magic was recognised, the window it filled and
// where the view stood afterwards.
struct Loaded {
    bool recognised = false;
    // Each load gets a fresh main window, so nothing carries over between loads and an
    // unrecognised file leaves it empty.
    std::unique_ptr<TfrmMain> form = newMainWindow();
    // Compared with the file size to show that a trailing client-size dword was consumed.
    int64_t positionAfter = 0;
};

// Reads from offset rather than from the start, as when a container sits after a program image;
// exceptions from readContainer pass through to the caller.
Loaded load(const std::string& file, size_t offset = 0) {
    Loaded result;
    MemoryView view({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
    view.seek(static_cast<int64_t>(offset), SeekOrigin::Begin);
    result.recognised = readContainer(view, *result.form, controlRegistry());
    result.positionAfter = view.position();
    return result;
}

// The message of the load's failure; empty when it loads.
std::string loadFailure(const std::string& file) {
    // Only OrbError counts as a load failure; any other exception escapes and fails the test, and
    // a successful load returns an empty string.
    try {
        load(file);
    } catch (const OrbError& e) {
        return e.what();
    }
    return {};
}

// ASSERT_NE ends only this helper, so a missing button skips the picture check while the calling
// test goes on.
void expectSampleLoaded(const Loaded& l) {
    EXPECT_TRUE(l.recognised);
    EXPECT_EQ(l.form->caption(), L"Loaded");
    ASSERT_NE(l.form->findComponent("Button1"), nullptr);
    EXPECT_EQ(l.form->picture.graphicClassName(), "TBitmap");
}

// ---- header variants ---------------------------------------------------------------

TEST(Container, MagicFollowedByAPlainStreamLoads) {
    // No version word and no marker: the plain stream follows the magic, and reading ends exactly
    // at the end of the file.
    std::string file = kMagic + sampleStream();
    Loaded l = load(file);
    expectSampleLoaded(l);
    EXPECT_EQ(l.positionAfter, static_cast<int64_t>(file.size()));
}

TEST(Container, VersionWordSkipsSixteenBytesWhateverTheyHold) {
    const std::string body = compressedBody(sampleStream());
    // These reserved contents imitate the marker, the stream signature and the magic itself; each
    // must be skipped unread so that the body after it still loads.
    for (const std::string& reserved : {std::string(16, '\0'), std::string(16, '\xFF'), kMarker + std::string(12, 'x'),
                                        "TPF0"s + std::string(12, '\x07'), "OrbDataFile\xBC\x07\x85\x80\x56"s}) {
        // Each entry must be exactly sixteen bytes, or the body would start at the wrong place and
        // the loop would prove nothing.
        ASSERT_EQ(reserved.size(), 16u);
        expectSampleLoaded(load(kMagic + kVersion + reserved + body));
    }
    // The same skip also works in front of an uncompressed stream.
    expectSampleLoaded(load(kMagic + kVersion + std::string(16, 'r') + sampleStream()));
}

TEST(Container, BytesAfterTheMagicThatAreNotTheVersionWordAreNotSkipped) {
    // Without the version word the marker (85 80 ...) follows the magic directly.
    expectSampleLoaded(load(kMagic + compressedBody(sampleStream())));
    // Only BC 07 together counts: BC alone is the start of a broken stream.
    EXPECT_NE(loadFailure(kMagic + "\xBC\x08"s + std::string(16, '\0') + sampleStream()), "");
}

TEST(Container, WithoutTheMagicNothingIsRead) {
    // An empty file, short prefixes of the magic and near-miss spellings: each must return false
    // without throwing and leave the window with no caption and no components.
    for (const std::string& file :
         {""s, "OrbData"s, "OrbDataFil"s, "orbdatafile"s + sampleStream(), "XrbDataFile"s + sampleStream()}) {
        Loaded l = load(file);
        // The first eleven bytes label the failing case.
        EXPECT_FALSE(l.recognised) << file.substr(0, 11);
        EXPECT_EQ(l.form->caption(), L"") << file.substr(0, 11);
        EXPECT_TRUE(l.form->components().empty());
    }
}

// ---- client size -----------------------------------------------------------------

TEST(Container, ClientSizeDwordSetsOnlyItsNonZeroHalves) {
    struct Case {
        // Empty means no dword is appended after the body.
        std::optional<uint32_t> size;
        int width, height;
    };
    for (bool compressed : {false, true}) {
        // The low 16 bits give the width and the high 16 bits the height, and a zero half keeps
        // the stream's value. For example, 0x01E00000 has a zero width half, so the width stays
        // 300 and the height becomes 0x01E0 = 480, while 0x00000280 sets only the width, to 0x0280
        // = 640.
        for (const auto& c : std::vector<Case>{{std::nullopt, 300, 200},
                                               {0x00000000, 300, 200},
                                               {0x01E00000, 300, 480},
                                               {0x00000280, 640, 200},
                                               {0x01E00280, 640, 480},
                                               {0xFFFFFFFF, 65535, 65535}}) {
            // A picture larger than the reader's buffer, so the size follows well beyond it.
            std::string stream = sampleStream(10000);
            std::string file =
                kMagic + kVersion + std::string(16, '\0') + (compressed ? compressedBody(stream) : stream);
            if (c.size) file += le32(*c.size);
            Loaded l = load(file);
            // value_or(1) keeps the absent case apart from the zero case in the failure message.
            EXPECT_EQ(l.form->clientWidth(), c.width) << compressed << " " << c.size.value_or(1);
            EXPECT_EQ(l.form->clientHeight(), c.height) << compressed << " " << c.size.value_or(1);
            // The view ends at the file's end in every case, so even a zero dword is read, not
            // left behind.
            EXPECT_EQ(l.positionAfter, static_cast<int64_t>(file.size()));
        }
    }
}

// ---- broken compressed blocks ------------------------------------------------------

TEST(Container, BrokenCompressedBlocksFail) {
    const std::string stream = sampleStream();
    const std::string z = zlibCompress(stream);
    // Everything up to and including the marker; each case below supplies its own length and
    // block.
    const std::string head = kMagic + kVersion + std::string(16, '\0') + kMarker;
    std::string flipped = z;
    // Flipping bits in the middle corrupts the deflate data but leaves the zlib header intact.
    flipped[flipped.size() / 2] ^= 0x55;
    std::string badHeader = z;
    // Zeroing the first byte spoils the zlib header itself.
    badHeader[0] = 0x00;
    struct Case {
        const char* label;
        std::string file;
    };
    // Each layout must end in an OrbError. The cases cover lengths that disagree with the block by
    // one or more bytes, inflated data longer than the component, a zero length, and a block that
    // is not zlib data at all.
    for (const auto& c : std::vector<Case>{
             {"extra bytes inside N", head + le32(z.size() + 3) + z + "xyz" + le32(0)},
             {"bytes after the component inside the inflated data", head +
                                                                        [&] {
                                                                            // The text is appended before compressing, so the
                                                                            // block inflates cleanly but holds bytes after the
                                                                            // component.
                                                                            std::string padded =
                                                                                zlibCompress(stream + "trailing");
                                                                            return le32(padded.size()) + padded;
                                                                        }()},
             {"N one short", head + le32(z.size() - 1) + z},
             {"N one short with a size after", head + le32(z.size() - 1) + z + le32(0x01E00280)},
             {"N one long", head + le32(z.size() + 1) + z + le32(0x01E00280)},
             {"N beyond the file", head + le32(z.size() + 100) + z},
             {"corrupt deflate data", head + le32(flipped.size()) + flipped},
             {"not a zlib header", head + le32(badHeader.size()) + badHeader},
             {"empty block", head + le32(0)},
             {"raw stream behind the marker", head + le32(stream.size()) + stream},
         }) {
        // The test checks only that some message came back, not its wording.
        EXPECT_NE(loadFailure(c.file), "") << c.label;
    }
}

// The length 0xFFFFFFFF is far beyond the file. The probe requires the largest allocation to stay
// below 16 << 20 = 16777216 bytes, so the block must fail before a buffer of the claimed size is
// made.
TEST(Container, HugeBlockLengthFailsWithoutAllocatingIt) {
    LargestAllocation probe;
    // Here the marker follows the magic directly, with no version word.
    EXPECT_NE(loadFailure(kMagic + kMarker + le32(0xFFFFFFFF) + zlibCompress(sampleStream())), "");
    EXPECT_LT(probe.bytes(), size_t{16} << 20);
}

// The hand-built stream's picture value claims 0xFFFFFFF0 bytes but supplies only 100. It sits
// inside valid zlib data, where the claim cannot be checked against the file size.
TEST(Container, HugeValueLengthInsideCompressedDataFailsWithoutAllocatingIt) {
    // The inflating reader cannot tell how much data is left, so only reading in
    // steps keeps the claimed length from becoming one allocation.
    std::string stream = "TPF0" + shortString("TfrmMain") + shortString("frmMain") + shortString("Picture.Data") +
                         "\x0A"s + le32(0xFFFFFFF0) + std::string(100, 'x');
    LargestAllocation probe;
    EXPECT_NE(loadFailure(kMagic + compressedBody(stream)), "");
    EXPECT_LT(probe.bytes(), size_t{16} << 20);
}

TEST(Container, BrokenStreamInsideAValidContainerFails) {
    std::string unknown = stringOfBytes(objectTreeToBytes(mainForm({}, {object("TOrbNoSuch", "X")})));
    // The unknown class name appears in the message whether the stream sits behind the marker or
    // right after the magic.
    EXPECT_NE(loadFailure(kMagic + compressedBody(unknown)).find("Class TOrbNoSuch not found"), std::string::npos);
    EXPECT_NE(loadFailure(kMagic + unknown).find("Class TOrbNoSuch not found"), std::string::npos);
    // A block length of 3 with no bytes after it must fail with exactly kStreamReadError, not just
    // any message.
    EXPECT_EQ(loadFailure(kMagic + kMarker + le32(3)), kStreamReadError);
}

// ---- writing and unpacking ---------------------------------------------------------

TEST(Container, BuildAndUnpackKeepTheStreamAndTheOptions) {
    const std::string stream = sampleStream(5000);
    // All eight combinations of version word, compression and client size are built, unpacked and
    // loaded.
    for (bool version : {false, true})
        for (bool compressed : {false, true})
            for (auto size : {std::optional<std::pair<uint16_t, uint16_t>>{},
                              std::optional<std::pair<uint16_t, uint16_t>>{{640, 480}}}) {
                ContainerOptions options;
                options.versionWord = version;
                options.compressed = compressed;
                options.clientSize = size;
                std::vector<uint8_t> file = buildContainer(bytesOfString(stream), options);
                MemoryView view(file);
                // unpackContainer must report each option as it was set, and return the component
                // stream byte for byte.
                UnpackedContainer back = unpackContainer(view);
                EXPECT_EQ(stringOfBytes(back.componentStream), stream);
                EXPECT_EQ(back.options.versionWord, version);
                EXPECT_EQ(back.options.compressed, compressed);
                EXPECT_EQ(back.options.clientSize, size);
                Loaded l = load(stringOfBytes(file));
                expectSampleLoaded(l);
                // The 640 comes from the appended size; without one, the stream's own 300 stays.
                EXPECT_EQ(l.form->clientWidth(), size ? 640 : 300);
            }
}

// ---- program images ------------------------------------------------------------------

struct Section {
    // Where a section's raw data starts in the file and how many bytes it takes; their sum is that
    // section's end.
    uint32_t rawOffset, rawSize;
};

// A program image as far as the search reads it: the header pointer at 0x3C,
// the signature, the file header, an optional header and the section table,
// then zeros up to the end of the last section's raw data.
std::string programImage(uint16_t optionalHeaderSize, const std::vector<Section>& sections) {
    // The DOS area is 0x80 bytes and starts with "MZ"; the dword at 0x3C points to 0x80, where the
    // "PE\0\0" signature goes.
    std::string image(0x80, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    image.replace(0x3C, 4, le32(0x80));
    image += "PE\0\0"s;
    std::string fileHeader(20, '\0');
    fileHeader[0] = '\x4C';
    fileHeader[1] = '\x01';
    // The section count goes in bytes 2 and 3 of the file header as a little-endian word. Bytes 16
    // and 17 hold the optional header size, which places the section table.
    fileHeader[2] = static_cast<char>(sections.size());
    fileHeader[3] = static_cast<char>(sections.size() >> 8);
    fileHeader[16] = static_cast<char>(optionalHeaderSize);
    fileHeader[17] = static_cast<char>(optionalHeaderSize >> 8);
    image += fileHeader;
    // Non-zero filler, so that reading the section table from the wrong place shows.
    std::string optional(optionalHeaderSize, '\x5A');
    optional[0] = '\x0B';
    // 224 and 240 are the PE32 and PE32+ optional header sizes, and its first two bytes hold the
    // magic that matches each.
    optional[1] = optionalHeaderSize == 240 ? '\x02' : '\x01';
    image += optional;
    uint32_t end = 0;
    for (const auto& s : sections) {
        // A 40-byte section entry, with the raw size at byte 16 and the raw offset at byte 20.
        std::string entry(40, '\0');
        entry.replace(0, 5, ".sect");
        entry.replace(16, 4, le32(s.rawSize));
        entry.replace(20, 4, le32(s.rawOffset));
        image += entry;
        // The end is the largest offset plus size, not the last entry's, since entries need not be
        // in file order.
        end = std::max(end, s.rawOffset + s.rawSize);
    }
    // Padding reaches that end; with no sections, end stays 0 and nothing is added.
    if (image.size() < end) image.resize(end, '\xCC');
    return image;
}

uint32_t imageEnd(const std::string& image) {
    MemoryView view({reinterpret_cast<const uint8_t*>(image.data()), image.size()});
    return ProjectImageEnd(view);
}

AppendedProject findIn(const std::string& file) {
    MemoryView view({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
    return FindAppendedProject(view);
}

// These entries are out of file order. Their ends are 0xC00, 0x2200 and 0x1C00, so the image ends
// at 0x2200, set by the second entry.
const std::vector<Section> kSections = {{0x400, 0x800}, {0x2000, 0x200}, {0xC00, 0x1000}};

TEST(ProgramImage, EndOfTheLastSectionsRawData) {
    EXPECT_EQ(imageEnd(programImage(224, kSections)), 0x2200u);
    EXPECT_EQ(imageEnd(programImage(240, kSections)), 0x2200u);
    EXPECT_EQ(imageEnd(programImage(224, {{0x400, 0x200}})), 0x600u);
    // No sections gives 0.
    EXPECT_EQ(imageEnd(programImage(224, {})), 0u);
    // The image is cut ten bytes into the second section entry; a partial table yields 0 rather
    // than an end taken from the first entry alone.
    std::string cut = programImage(224, kSections).substr(0, 0x80 + 4 + 20 + 224 + 40 + 10);
    EXPECT_EQ(imageEnd(cut), 0u);
    // Too short to hold the pointer at 0x3C.
    EXPECT_EQ(imageEnd("MZ"), 0u);
}

// Compressed, with the version word and a client size of 640 x 480.
std::string appendedSample() {
    ContainerOptions options;
    options.clientSize = std::make_pair(uint16_t{640}, uint16_t{480});
    return stringOfBytes(buildContainer(bytesOfString(sampleStream()), options));
}

TEST(ProgramImage, ContainerRightAtTheImageEnd) {
    const std::string image = programImage(224, kSections);
    const std::string container = appendedSample();
    // Zeros after the container do not stop it being found at the image end, 0x2200.
    std::string file = image + container + std::string(2000, '\0');
    AppendedProject found = findIn(file);
    ASSERT_TRUE(found.appended);
    EXPECT_EQ(found.offset, 0x2200u);
    // Loading starts at the found offset and picks up the 640 client width set in the options.
    Loaded l = load(file, found.offset);
    expectSampleLoaded(l);
    EXPECT_EQ(l.form->clientWidth(), 640);
}

TEST(ProgramImage, RelativeTrailerCountsFromTheEnd) {
    const std::string image = programImage(240, kSections);
    std::string container = appendedSample();
    // The container must fit before it is padded to 4986 bytes. With the 14-byte trailer (a dword
    // plus "NEW-SAFLAG"), exactly 5000 bytes then end the file.
    ASSERT_LT(container.size(), 5000u - 14);
    container.resize(5000 - 14, '\0');
    // 1500 filler bytes separate the image end from the container, so only the trailer can place
    // it; 5000 counts back from the file's end to the container's start.
    std::string file = image + std::string(1500, 'j') + container + le32(5000) + "NEW-SAFLAG";
    AppendedProject found = findIn(file);
    ASSERT_TRUE(found.appended);
    EXPECT_EQ(found.offset, file.size() - 5000);
    expectSampleLoaded(load(file, found.offset));
}

TEST(ProgramImage, AbsoluteTrailerGivesTheOffset) {
    const std::string image = programImage(224, kSections);
    std::string file = image;
    // Filler runs up to byte 123456, where the container starts; the trailer's dword gives that
    // offset from the start of the file.
    file.resize(123456, 'j');
    file += appendedSample() + le32(123456) + "STANDALONE";
    AppendedProject found = findIn(file);
    ASSERT_TRUE(found.appended);
    EXPECT_EQ(found.offset, 123456u);
    expectSampleLoaded(load(file, found.offset));
}

TEST(ProgramImage, OnlyAFileMoreThan1024BytesBeyondTheImageIsExamined) {
    const std::string image = programImage(224, kSections);
    const std::string container = appendedSample();
    ASSERT_LT(container.size(), 1024u);
    struct Case {
        size_t extra;  // bytes after the image end
        bool appended;
    };
    // The extra value counts bytes after the image end: 1024 is still too few and 1025 is enough,
    // both for a container at the image end and for one behind a trailer.
    for (const auto& c : std::vector<Case>{{1023, false}, {1024, false}, {1025, true}}) {
        std::string direct = image + container;
        // resize pads the container with zeros up to the extra count; it cannot cut the container,
        // which is under 1024 bytes.
        direct.resize(image.size() + c.extra, '\0');
        EXPECT_EQ(findIn(direct).appended, c.appended) << "direct, " << c.extra;

        std::string trailer = image + container;
        // Fourteen bytes fewer, so that the dword and "STANDALONE" bring the total past the image
        // to exactly c.extra.
        trailer.resize(image.size() + c.extra - 14, '\0');
        trailer += le32(static_cast<uint32_t>(image.size())) + "STANDALONE";
        EXPECT_EQ(findIn(trailer).appended, c.appended) << "trailer, " << c.extra;
    }
}

TEST(ProgramImage, NothingAppendedWithoutMagicOrTrailer) {
    const std::string image = programImage(224, kSections);
    // With nothing after the image, there is nothing to examine.
    EXPECT_FALSE(findIn(image).appended);
    EXPECT_FALSE(findIn(image + std::string(5000, '\0')).appended);
    // A tag that differs in its last letter is no trailer, and the zeros hold no magic.
    EXPECT_FALSE(findIn(image + std::string(5000, '\0') + le32(100) + "NEW-SAFLAX").appended);
}

TEST(ProgramImage, ToolPlacementsAreFoundByTheSearch) {
    const std::string image = programImage(224, kSections);
    const std::vector<uint8_t> container = bytesOfString(appendedSample());
    for (auto placement :
         {AppendPlacement::Direct, AppendPlacement::RelativeTrailer, AppendPlacement::AbsoluteTrailer}) {
        // appendContainer writes each placement; the search must find every one, and the load
        // yields the 480 height set in the options.
        std::string file = stringOfBytes(appendContainer(bytesOfString(image), container, placement));
        AppendedProject found = findIn(file);
        ASSERT_TRUE(found.appended) << int(placement);
        Loaded l = load(file, found.offset);
        expectSampleLoaded(l);
        EXPECT_EQ(l.form->clientHeight(), 480) << int(placement);
    }
}

TEST(ProgramImage, AContainerWithoutAClientSizeKeepsTheStreamsSizeBehindATrailer) {
    // The stream says 300 x 200; nothing after it may change that, least of all the trailer's offset.
    const std::string image = programImage(224, kSections);
    ContainerOptions options;
    options.compressed = false;
    // Uncompressed, and with no client size set in the options, so only the bytes the placement
    // appends follow the stream.
    const std::vector<uint8_t> container = buildContainer(bytesOfString(sampleStream()), options);
    for (auto placement : {AppendPlacement::RelativeTrailer, AppendPlacement::AbsoluteTrailer}) {
        std::string file = stringOfBytes(appendContainer(bytesOfString(image), container, placement));
        AppendedProject found = findIn(file);
        ASSERT_TRUE(found.appended) << int(placement);
        Loaded l = load(file, found.offset);
        expectSampleLoaded(l);
        EXPECT_EQ(l.form->clientWidth(), 300) << int(placement);
        EXPECT_EQ(l.form->clientHeight(), 200) << int(placement);
    }
}

}  // namespace
}  // namespace orbtest
