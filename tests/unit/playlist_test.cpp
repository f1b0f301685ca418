/*
 * Unit tests for the playlist loader and the song-tag helpers. TAudierePlayList takes a random
 * source and a PlayListFiles reader, and the tests pass it the in-memory Files so each case sets
 * the bytes of every list and can count reads. The playlist cases load M3U, M3U8 and PLS text,
 * follow nested lists, then step through the items by play mode. The tag cases build ID3v2 tags
 * with the id3v2 helper and a raw ID3v1 block, and check the parsed title and artist and the bit
 * rate, position, seek, volume and balance arithmetic.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <map>
#include <set>

#include "media/AudierePlayList.h"
#include "media/SongTags.h"

using namespace orb;

namespace {

using Bytes = std::vector<uint8_t>;

// Copies each char of the text as one byte, so test files are written as plain string literals.
Bytes bytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Playlists held in memory by their full names, without regard to case.
struct Files final : PlayListFiles {
    // Keyed by full path; lookups in read ignore case, so the key's case does not matter.
    std::map<std::wstring, Bytes> files;
    // Counts every call to read, including misses, so a test can bound how often nested lists are
    // opened; mutable because read is const.
    mutable int reads = 0;
    // Scans every entry linearly and returns the content of the first name equal to path ignoring
    // case, or nullopt when none matches.
    std::optional<Bytes> read(const std::wstring& path) const override {
        ++reads;
        for (const auto& [name, content] : files)
            if (_wcsicmp_like(name, path)) return content;
        return std::nullopt;
    }
    // Different lengths never match; otherwise each character pair is compared after towlower.
    static bool _wcsicmp_like(const std::wstring& a, const std::wstring& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::towlower(a[i]) != std::towlower(b[i])) return false;
        return true;
    }
};

// Gathers the FileName of each loaded item in list order, for comparing against an expected
// vector.
std::vector<std::wstring> names(const TAudierePlayList& list) {
    std::vector<std::wstring> out;
    for (const auto& item : list.items()) out.push_back(item.FileName);
    return out;
}

using Names = std::vector<std::wstring>;

}  // namespace

TEST(PlayList, M3uLinesRelativeToTheListAndCommentsOnlyAtTheStart) {
    Files files;
    // Lines end in CRLF, LF or a lone CR, and the last line has no terminator at all.
    files.files[L"D:\\music\\list.m3u"] = bytes(
        "#EXTM3U\r\n"
        "#EXTINF:123,A title\r\n"
        "one.mp3\n"
        "C:\\abs\\two.ogg\r"
        "\\\\server\\share\\three.wav\n"
        "\\rooted.wav\n"
        "\n"
        "sub\\four.flac\r\n"
        " #not a comment.mp3\n"
        "x");
    SeededRandom random(1);
    TAudierePlayList list(random, files);
    EXPECT_TRUE(list.LoadFrom(L"D:\\music\\list.m3u"));
    // Only a drive-letter path stays as written; every other line, including ones starting with
    // one or two backslashes, is appended after the list's folder D:\music\. The blank line is
    // dropped, the leading #EXTM3U and #EXTINF lines are skipped, and a line starting with a space
    // is kept with that space.
    EXPECT_EQ(names(list), (Names{L"D:\\music\\one.mp3", L"C:\\abs\\two.ogg",
                                  L"D:\\music\\\\\\server\\share\\three.wav", L"D:\\music\\\\rooted.wav",
                                  L"D:\\music\\sub\\four.flac", L"D:\\music\\ #not a comment.mp3", L"D:\\music\\x"}));
}

TEST(PlayList, ByteOrderMarksChooseTheEncodingAndAnM3u8WithoutOneIsAnsi) {
    struct Case {
        Bytes file;
        std::wstring first;
    };
    const Bytes utf16le = {0xFF, 0xFE, 'A', 0, 0xE9, 0, '.', 0, 'm', 0, 'p', 0, '3', 0, '\n', 0};
    const Bytes utf16be = {0xFE, 0xFF, 0, 'A', 0x04, 0x10, 0, '.', 0, 'o', 0, 'g', 0, 'g'};
    const Bytes utf8 = {0xEF, 0xBB, 0xBF, 'A', 0xC3, 0xA9, '.', 'm', 'p', '3'};
    const Bytes unmarked = {'A', 0xC3, 0xA9, '.', 'm', 'p', '3'};
    // Without a byte order mark the two UTF-8 bytes of é come out as two separate characters,
    // U+00C3 and U+00A9, as the expected name shows.
    for (const Case& c : {Case{utf16le, L"C:\\Aé.mp3"}, Case{utf16be, L"C:\\A\x0410.ogg"}, Case{utf8, L"C:\\Aé.mp3"},
                          Case{unmarked, L"C:\\A\u00C3\u00A9.mp3"}}) {
        Files files;
        files.files[L"C:\\list.m3u8"] = c.file;
        SeededRandom random(1);
        TAudierePlayList list(random, files);
        list.LoadFrom(L"C:\\list.m3u8");
        // Each case must yield exactly one item, whether its line ends in a newline or not.
        ASSERT_EQ(list.count(), 1);
        EXPECT_EQ(list.items()[0].FileName, c.first);
    }
}

TEST(PlayList, PlsEntriesUpToTheirCountAndOnlyThosePresent) {
    Files files;
    // Only the [PlayList] section counts, matched without case; keys are matched without case and
    // with spaces trimmed, and the count 0x4 is read as 4. The result is ordered by entry number,
    // not by line order: File5 lies past the count, File2 is empty, and the quotes around c.mp3
    // are removed.
    files.files[L"E:\\a.pls"] = bytes(
        "[other]\nFile1=wrong.mp3\n"
        "[PlayList]\r\n"
        " numberofentries = 0x4 \n"
        "File3=\"c.mp3\"\n"
        "Title1=ignored\n"
        "FILE1 = a.mp3\n"
        "File5=beyond.mp3\n"
        "File2=\n"
        "File4=Z:\\d.mp3\n");
    files.files[L"E:\\none.pls"] = bytes("[playlist]\nFile1=a.mp3\n");
    files.files[L"E:\\huge.pls"] = bytes("[playlist]\nNumberOfEntries=2000000000\nFile2=b.mp3\nFile1=a.mp3\n");
    SeededRandom random(1);
    TAudierePlayList list(random, files);
    list.LoadFrom(L"E:\\a.pls");
    EXPECT_EQ(names(list), (Names{L"E:\\a.mp3", L"E:\\c.mp3", L"Z:\\d.mp3"}));
    // A list with no NumberOfEntries loads nothing and reports failure.
    EXPECT_FALSE(list.LoadFrom(L"E:\\none.pls"));
    list.LoadFrom(L"E:\\huge.pls");
    // Only the entries actually present are kept, so a count of two billion still gives two items
    // in number order, and this successful load replaces the earlier items.
    EXPECT_EQ(names(list), (Names{L"E:\\a.mp3", L"E:\\b.mp3"}));
}

TEST(PlayList, NestedListsExpandInPlaceAndOnesThatNameThemselvesStop) {
    Files files;
    files.files[L"C:\\m\\outer.m3u"] = bytes("first.mp3\ninner.pls\nlast.mp3\nouter.m3u\n");
    // OUTER.M3U names the outer list in another case; like outer.m3u's own last line, it is
    // skipped rather than loaded again.
    files.files[L"C:\\m\\inner.pls"] = bytes("[playlist]\nNumberOfEntries=2\nFile1=x.mp3\nFile2=OUTER.M3U\n");
    // Each list names the next twice: without a bound that is 2^40 reads.
    for (int i = 0; i < 40; ++i)
        files.files[L"C:\\b\\" + std::to_wstring(i) + L".m3u"] =
            bytes(std::to_string(i + 1) + ".m3u\n" + std::to_string(i + 1) + ".m3u\nsong.mp3\n");
    SeededRandom random(1);
    TAudierePlayList list(random, files);
    list.LoadFrom(L"C:\\m\\outer.m3u");
    EXPECT_EQ(names(list), (Names{L"C:\\m\\first.mp3", L"C:\\m\\x.mp3", L"C:\\m\\last.mp3"}));
    files.reads = 0;
    list.LoadFrom(L"C:\\b\\0.m3u");
    // The chain of 40 lists must stop after at most kMaxPlaylistReads reads while still keeping
    // some songs.
    EXPECT_LE(files.reads, TAudierePlayList::kMaxPlaylistReads);
    EXPECT_GT(list.count(), 0);
    EXPECT_FALSE(list.LoadFrom(L"C:\\missing.m3u"));
    // An empty path and a file the reader lacks both make LoadFrom return false.
    EXPECT_FALSE(list.LoadFrom(L""));
}

TEST(PlayList, ShufflePlaysEveryItemOnceBeforeAnyRepeats) {
    SeededRandom random(7);
    Files none;
    TAudierePlayList list(random, none);
    // seed only counts rounds; the one SeededRandom(7) keeps advancing, so each round sees
    // different draws.
    for (int seed = 0; seed < 20; ++seed) {
        list.Clear();
        for (int i = 0; i < 5; ++i) list.AddFile(L"C:\\" + std::to_wstring(i) + L".mp3");
        list.SetMode(PlayMode::Shuffle);
        std::set<std::wstring> round;
        round.insert(list.TakeItem(list.CurrentIndex()));
        // CurrentIndex plus four NextIndex calls, each item taken by TakeItem, must reach five
        // distinct names.
        for (int i = 1; i < 5; ++i) round.insert(list.TakeItem(list.NextIndex()));
        EXPECT_EQ(round.size(), 5u);
        // All played: the next pick starts a new round with any item.
        EXPECT_GE(list.NextIndex(), 0);
        // Once every item has played, the new round starts with no item still marked Played.
        EXPECT_EQ(std::count_if(list.items().begin(), list.items().end(), [](auto& i) { return i.Played; }), 0);
    }
}

TEST(PlayList, TheEndsOfTheListByMode) {
    SeededRandom random(1);
    Files none;
    TAudierePlayList list(random, none);
    EXPECT_EQ(list.CurrentIndex(), -1);
    EXPECT_EQ(list.NextIndex(), -1);
    // On an empty list both indexes are -1 and TakeItem returns an empty name.
    EXPECT_EQ(list.TakeItem(0), L"");
    for (int i = 0; i < 3; ++i) list.AddFile(L"C:\\" + std::to_wstring(i) + L".wav");
    EXPECT_EQ(list.CurrentIndex(), 0);
    EXPECT_EQ(list.NextIndex(), 1);
    EXPECT_EQ(list.NextIndex(), 2);
    EXPECT_EQ(list.NextIndex(), -1);     // normal: past the end, nothing
    EXPECT_EQ(list.PreviousIndex(), 2);  // from nothing back to the last
    list.SetMode(PlayMode::RepeatAll);
    // RepeatAll wraps both ways: next from the last item is 0, previous from 0 is the last.
    EXPECT_EQ(list.NextIndex(), 0);
    EXPECT_EQ(list.PreviousIndex(), 2);
    list.SetMode(PlayMode::Normal);
    EXPECT_EQ(list.PreviousIndex(), 1);
    EXPECT_EQ(list.PreviousIndex(), 0);
    // In Normal mode, going back before the first item gives -1 instead of wrapping.
    EXPECT_EQ(list.PreviousIndex(), -1);

    struct Case {
        PlayMode mode;
        int index;
        TrackEndStep step;
    };
    // With 3 items, index 2 is the last: Normal stops and releases there, RepeatAll goes back to
    // the first, and Shuffle still asks for a next item.
    for (Case c :
         {Case{PlayMode::Normal, 1, TrackEndStep::PlayNext}, Case{PlayMode::Normal, 2, TrackEndStep::StopAndRelease},
          Case{PlayMode::RepeatAll, 2, TrackEndStep::PlayFirst}, Case{PlayMode::Shuffle, 2, TrackEndStep::PlayNext}})
        EXPECT_EQ(stepAtTrackEnd(c.mode, c.index, 3), c.step);
}

namespace {

// Version 2 frames have a 3-byte big-endian size and no flags. Version 3 uses a plain 4-byte size
// and version 4 a synchsafe one, 7 bits per byte, each followed by two zero flag bytes.
Bytes id3v2(int version, std::vector<std::pair<std::string, Bytes>> frames, uint8_t flags = 0) {
    Bytes body;
    for (auto& [id, content] : frames) {
        body.insert(body.end(), id.begin(), id.end());
        uint32_t n = uint32_t(content.size());
        if (version == 2) {
            body.insert(body.end(), {uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
        } else {
            if (version == 4)
                body.insert(body.end(), {uint8_t(n >> 21 & 0x7F), uint8_t(n >> 14 & 0x7F), uint8_t(n >> 7 & 0x7F),
                                         uint8_t(n & 0x7F)});
            else
                body.insert(body.end(), {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
            body.insert(body.end(), {0, 0});
        }
        body.insert(body.end(), content.begin(), content.end());
    }
    // Zero padding after the frames also counts in the tag size.
    body.insert(body.end(), 20, 0);  // padding
    uint32_t n = uint32_t(body.size());
    // Header: ID3, the version, revision 0, the flags, then the body size as synchsafe bytes, so a
    // 300-byte body becomes 0, 0, 2, 44 because 2 × 128 + 44 = 300.
    Bytes tag = {'I',
                 'D',
                 '3',
                 uint8_t(version),
                 0,
                 flags,
                 uint8_t(n >> 21 & 0x7F),
                 uint8_t(n >> 14 & 0x7F),
                 uint8_t(n >> 7 & 0x7F),
                 uint8_t(n & 0x7F)};
    tag.insert(tag.end(), body.begin(), body.end());
    return tag;
}

// Prepends encoding byte 0 (ISO-8859-1), the first byte of an ID3v2 text frame.
Bytes latin1(std::string_view s) {
    Bytes b{0};
    b.insert(b.end(), s.begin(), s.end());
    return b;
}

}  // namespace

TEST(SongTags, TitleAndArtistOrComposerInEveryVersionAndEncoding) {
    // Encoding 1 carries its own byte order mark; 2 is big-endian UTF-16 without one; 3 is UTF-8.
    const Bytes utf16 = {1, 0xFF, 0xFE, 'S', 0, 0xE9, 0, 0, 0};
    const Bytes utf16be = {2, 0, 'B', 0, 'e'};
    const Bytes utf8 = {3, ' ', 'M', 0xC3, 0xBC, ' '};
    struct Case {
        Bytes tag;
        std::wstring title, artist;
    };
    for (const Case& c :
         {Case{id3v2(3, {{"TIT2", latin1(" Song ")}, {"TPE1", latin1("Band")}}), L"Song", L"Band"},
          Case{id3v2(4, {{"TIT2", utf8}, {"TCOM", utf16be}}), L"M\u00FC", L"Be"},
          Case{id3v2(2, {{"TT2", utf16}, {"TCM", latin1("Comp")}, {"TP1", latin1("Art")}}), L"S\u00E9", L"Art"},
          Case{id3v2(3, {}), L"", L""}}) {
        auto tags = readId3v2(c.tag);
        ASSERT_TRUE(tags);
        EXPECT_EQ(tags->title, c.title);
        EXPECT_EQ(tags->artist, c.artist);
        // id3v2Length must cover the 10-byte header plus the body, padding included.
        EXPECT_EQ(id3v2Length(c.tag), c.tag.size());
    }
    // Unsynchronised: a 0 after every 0xFF goes.
    Bytes stuffed = id3v2(3, {{"TIT2", Bytes{0, 'a', 0xFF, 0, 'b'}}}, 0x80);
    // The header flag 0x80 marks the tag as unsynchronised; dropping the 0 after 0xFF leaves a,
    // U+00FF, b.
    EXPECT_EQ(readId3v2(stuffed)->title,
              L"a\u00FF"
              L"b");
    // No tag, a broken size, a frame longer than the tag.
    EXPECT_FALSE(readId3v2(bytes("RIFF....WAVE")));
    // A size byte with its top bit set is not synchsafe, so the tag is refused.
    EXPECT_FALSE(readId3v2(Bytes{'I', 'D', '3', 3, 0, 0, 0x80, 0, 0, 0}));
    Bytes cut = id3v2(3, {{"TIT2", latin1("Long title")}});
    // 16 bytes keep only part of the frame header, so the tag still parses but the title stays
    // empty.
    cut.resize(16);
    EXPECT_EQ(readId3v2(cut)->title, L"");

    // The ID3v1 block is 128 bytes: TAG, a 30-byte title from offset 3 and the artist from offset
    // 33, with spaces trimmed from both ends.
    Bytes v1(128, 0);
    std::string head = "TAGAn old title   ";
    std::copy(head.begin(), head.end(), v1.begin());
    std::string artist = " Someone";
    std::copy(artist.begin(), artist.end(), v1.begin() + 33);
    EXPECT_EQ(readId3v1(v1)->title, L"An old title");
    EXPECT_EQ(readId3v1(v1)->artist, L"Someone");
    v1[0] = 'X';
    // Without TAG at the start there is no ID3v1 tag.
    EXPECT_FALSE(readId3v1(v1));
}

TEST(SongTags, BitRatePositionAndTheSystemDecodersScales) {
    // 7680000 over 240 is 32000, and 32000 × 8 / 1000 is 256; a zero duration gives 0 instead of
    // dividing by zero.
    EXPECT_EQ(bitrateKbps(7680000, 240), 256);
    EXPECT_EQ(bitrateKbps(7680000, 0), 0);
    EXPECT_EQ(positionPermille(441000, 882000), 500);
    // 1 of 3 is 333.3 per mille, truncated to 333; a zero length gives 0.
    EXPECT_EQ(positionPermille(1, 3), 333);
    EXPECT_EQ(positionPermille(5, 0), 0);
    // The seek target is clamped to the range 0 to the length.
    EXPECT_EQ(seekTarget(250, 1000), 250);
    EXPECT_EQ(seekTarget(1500, 1000), 1000);
    EXPECT_EQ(seekTarget(-3, 1000), 0);
    // Full volume 10000 maps to 0 attenuation and silence to -10000, with the halfway value pinned
    // at -752.
    EXPECT_EQ(decoderAttenuation(10000), 0);
    EXPECT_EQ(decoderAttenuation(0), -10000);
    EXPECT_EQ(decoderAttenuation(5000), -752);
    // The system's balance favours the right channel above 0, as the pan does.
    EXPECT_EQ(decoderBalance(0), 0);
    EXPECT_EQ(decoderBalance(100), 10000);
    EXPECT_EQ(decoderBalance(-100), -10000);
}
