/*
 * Decodes each fixture format through openSource, both autodetected and with the format named, and
 * checks the reported format, length, pitch and level against one known tone. Further tests cover
 * module playback, tags, seeking, repeat, damaged WAV and module headers, and a crafted Speex
 * stream whose header overstates its packet size. Sources come from AudioTestSupport's open, and
 * samples are checked through decodeLeft and the tone analysis helpers.
 */
#include <gtest/gtest.h>

#include <ogg/ogg.h>
#include <speex/speex.h>
#include <speex/speex_header.h>

#include <cstring>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/core/Detect.h"
#include "audio/core/Files.h"

using namespace adr;
using namespace audiotest;

namespace {

// One fixture and what its source must report; sampleFormat is the format the source delivers, not
// the file's own depth, so the 24-bit, 32-bit and float WAVs all expect SF_S16.
struct Case {
    const char* file;
    FileFormat format;
    int channels;
    int rate;
    SampleFormat sampleFormat;
    double expectedHz;
    int lengthSlack;  // frames an encoder may add or drop
};

// Every fixture is one second of the same tone (the module holds its own note).
const Case kCases[] = {
    {"tone16.wav", FF_WAV, 1, 44100, SF_S16, 440, 0},    {"tone8.wav", FF_WAV, 2, 22050, SF_U8, 440, 0},
    {"tone24.wav", FF_WAV, 1, 48000, SF_S16, 440, 0},    {"tone32.wav", FF_WAV, 2, 44100, SF_S16, 440, 0},
    {"tonefloat.wav", FF_WAV, 1, 44100, SF_S16, 440, 0}, {"tonedouble.wav", FF_WAV, 1, 44100, SF_S16, 440, 0},
    {"tone.aiff", FF_AIFF, 2, 44100, SF_S16, 440, 0},    {"tone.mp3", FF_MP3, 1, 44100, SF_S16, 440, 1200},
    {"tone.ogg", FF_OGG, 1, 44100, SF_S16, 440, 0},      {"tone.flac", FF_FLAC, 1, 44100, SF_S16, 440, 0},
    {"tone.spx", FF_SPEEX, 1, 16000, SF_S16, 440, 400},
};

class Decoders : public ::testing::TestWithParam<Case> {};

TEST_P(Decoders, DetectsDecodesAndKeepsPitchAndLength) {
    const Case& c = GetParam();
    // Autodetection and an explicit format must give the same result.
    for (FileFormat format : {FF_AUTODETECT, c.format}) {
        auto source = open(c.file, format);
        ASSERT_TRUE(source) << c.file << " format " << format;
        int channels = 0, rate = 0;
        SampleFormat sampleFormat;
        source->getFormat(channels, rate, sampleFormat);
        EXPECT_EQ(channels, c.channels);
        EXPECT_EQ(rate, c.rate);
        EXPECT_EQ(sampleFormat, c.sampleFormat);
        // One second of tone is rate frames; lengthSlack widens this tolerance for the MP3 and
        // Speex encoders.
        EXPECT_NEAR(source->getLength(), c.rate, c.lengthSlack);
        const auto samples = decodeLeft(*source);
        EXPECT_NEAR(static_cast<double>(samples.size()), c.rate, c.lengthSlack);
        // The pitch must be within 3 Hz of 440 and the peak near half scale, whatever the bit
        // depth or codec.
        EXPECT_NEAR(tone::frequency(samples, rate), c.expectedHz, 3.0);
        EXPECT_NEAR(tone::peak(samples), 0.5, 0.08);
    }
}

// gtest test names allow only letters, digits and underscores, so tone16.wav becomes tone16_wav.
INSTANTIATE_TEST_SUITE_P(AllFormats, Decoders, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.file;
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(ModDecoder, PlaysTheModulesNoteForItsRows) {
    auto source = open("tone.mod");
    ASSERT_TRUE(source);
    int channels = 0, rate = 0;
    SampleFormat format;
    source->getFormat(channels, rate, format);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(rate, 44100);
    // Eight rows at speed 6 and tempo 125.
    EXPECT_NEAR(source->getLength(), 0.96 * 44100, 44100 * 0.03);
    // A tick at tempo 125 lasts 2.5/125 = 0.02 s, so 8 rows of 6 ticks give 0.96 s, within 3%; the
    // decoded count must match getLength to within one frame.
    const auto samples = decodeLeft(*source);
    EXPECT_NEAR(static_cast<double>(samples.size()), source->getLength(), 1);
    EXPECT_NEAR(tone::frequency(samples, rate), 7093789.2 / (2 * 428 * 32), 4.0);
    // Tag 0 holds the module's title.
    EXPECT_STREQ(source->getTagValue(0), "orb test tune");
}

TEST(WavDecoder, CompressedDataNeedsTheSystemsCodecs) {
    // Natively there is no codec for ADPCM; the file is refused, not misread.
    EXPECT_FALSE(open("tone_ima.wav"));
    EXPECT_FALSE(open("tone_ms.wav"));
}

// The expected title, the key under which that format stores the artist, and the tag type reported
// for the title.
struct TagCase {
    const char* file;
    const char* title;
    const char* artistKey;
    const char* artist;
    const char* type;
};

class Tags : public ::testing::TestWithParam<TagCase> {};

TEST_P(Tags, KeysValuesAndTypes) {
    const TagCase& c = GetParam();
    auto source = open(c.file);
    ASSERT_TRUE(source);
    std::string title, artist, type;
    for (int i = 0; i < source->getTagCount(); ++i) {
        std::string key = source->getTagKey(i);
        // Keys are compared in lowercase, since formats differ in the case they store.
        for (char& ch : key) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
        if (key == "title") title = source->getTagValue(i), type = source->getTagType(i);
        if (key == c.artistKey) artist = source->getTagValue(i);
    }
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(artist, c.artist);
    EXPECT_EQ(type, c.type);
    // Indexes past either end return null rather than a key or value.
    EXPECT_EQ(source->getTagKey(source->getTagCount()), nullptr);
    EXPECT_EQ(source->getTagValue(-1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(TaggedFormats, Tags,
                         ::testing::Values(TagCase{"tone.ogg", "Vorbis Title", "artist", "Vorbis Artist", "vorbis"},
                                           TagCase{"tone.flac", "Flac Title", "artist", "Flac Artist", "vorbis"},
                                           TagCase{"tone.spx", "Speex Title", "author", "Speex Author", "Speex"},
                                           TagCase{"tone.mp3", "Lame Title", "artist", "Lame Artist", "ID3v2"}));

class Seeking : public ::testing::TestWithParam<const char*> {};

// After a seek the source yields what a straight read yields at that frame.
TEST_P(Seeking, LandsOnTheFrameAsked) {
    auto straight = open(GetParam());
    ASSERT_TRUE(straight);
    ASSERT_TRUE(straight->isSeekable());
    const auto all = decodeLeft(*straight);
    auto source = open(GetParam());
    // An arbitrary frame well inside the one-second file.
    const int target = 12345;
    source->setPosition(target);
    EXPECT_EQ(source->getPosition(), target);
    auto after = decodeLeft(*source);
    ASSERT_GE(after.size(), 1000u);
    // The seek must land exactly: what remains is the straight decode minus the target frames.
    ASSERT_EQ(after.size(), all.size() - target);
    for (size_t i = 0; i < 1000; ++i) ASSERT_NEAR(after[i], all[target + i], 0.01) << "frame " << target + i;
    source->reset();
    EXPECT_EQ(source->getPosition(), 0);
}

INSTANTIATE_TEST_SUITE_P(SeekableFormats, Seeking,
                         ::testing::Values("tone16.wav", "tone.aiff", "tone.flac", "tone.ogg", "tone.mp3", "tone.spx"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(Repeat, ASourceSetToRepeatStartsOverAtItsEnd) {
    auto source = open("tone16.wav");
    ASSERT_TRUE(source);
    source->setRepeat(true);
    EXPECT_TRUE(source->getRepeat());
    // Three seconds are taken from a one-second file; the limit is what ends the read.
    const auto samples = decodeLeft(*source, 44100 * 3);
    EXPECT_GE(samples.size(), 44100u * 3);
    // One second in, the sample equals the one a second earlier, so the wrap adds no gap or
    // offset.
    EXPECT_NEAR(samples[44100 + 100], samples[100], 1e-6);
}

// Files that end early or lie about their sizes are read as far as they go.
TEST(WavDecoder, TruncatedAndLyingHeaders) {
    auto file = openFile8(fixture("tone16.wav").c_str(), false);
    const auto bytes = readAll(*file);
    // 1044 bytes leave 1000 data bytes after a 44-byte header, which is 500 mono 16-bit frames,
    // and the length follows what is actually there.
    auto truncated = makeMemoryFile(bytes.data(), 1044);
    auto source = openSource(truncated, FF_AUTODETECT);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->getLength(), 500);
    EXPECT_EQ(decodeLeft(*source).size(), 500u);

    // 40 bytes end inside the header, so nothing opens even with the format named.
    auto headerOnly = makeMemoryFile(bytes.data(), 40);
    EXPECT_FALSE(openSource(headerOnly, FF_WAV));

    auto badRate = bytes;
    // Offset 24 holds the sample rate in a canonical WAV header; a zero rate must be refused.
    std::memset(&badRate[24], 0, 4);
    EXPECT_FALSE(openSource(makeMemoryFile(badRate.data(), static_cast<int>(badRate.size())), FF_WAV));
}

}  // namespace

namespace {

// Headers no tracker writes are refused before the tracker library sees
// them: it has crashed playing such files.
TEST(ModDecoder, RefusesImplausibleHeaders) {
    const auto good = readAll(*openFile8(fixture("tone.mod").c_str(), false));
    // The undamaged file opens, so each failure below comes from its one changed byte.
    ASSERT_TRUE(openSource(makeMemoryFile(good.data(), static_cast<int>(good.size())), FF_MOD));
    const std::pair<size_t, uint8_t> damage[] = {{950, 0}, {950, 129}, {952, 200}, {20 + 25, 65}, {20 + 24, 16}};
    for (const auto& [offset, value] : damage) {
        auto bad = good;
        bad[offset] = value;
        // Autodetection is used so that no other decoder may claim the damaged file either.
        EXPECT_FALSE(openSource(makeMemoryFile(bad.data(), static_cast<int>(bad.size())), FF_AUTODETECT)) << offset;
    }
}

}  // namespace

namespace {

// A narrowband Speex stream whose header claims frames_per_packet frames in
// every packet, and one data packet of zero bits: each frame of it is the
// null mode, five bits long, so the packet could stand for thousands of frames.
std::vector<uint8_t> speexWithFramesPerPacket(int framesPerPacket, size_t dataBytes) {
    SpeexHeader header;
    // An 8 kHz mono narrowband header, whose per-packet frame count is then overwritten with the
    // caller's value.
    speex_init_header(&header, 8000, 1, &speex_nb_mode);
    header.frames_per_packet = framesPerPacket;
    int headerSize = 0;
    char* headerBytes = speex_header_to_packet(&header, &headerSize);
    std::vector<uint8_t> file;
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    // Flushing after every packet puts each packet on a page of its own.
    auto flush = [&] {
        ogg_page page;
        while (ogg_stream_flush(&stream, &page)) {
            file.insert(file.end(), page.header, page.header + page.header_len);
            file.insert(file.end(), page.body, page.body + page.body_len);
        }
    };
    // A minimal comment packet, so the stream carries header, comment and data packets in that
    // order.
    std::vector<uint8_t> comment = {4, 0, 0, 0, 't', 'e', 's', 't', 0, 0, 0, 0};
    std::vector<uint8_t> data(dataBytes, 0);
    struct Packet {
        uint8_t* bytes;
        long size;
    };
    const Packet packets[] = {{reinterpret_cast<uint8_t*>(headerBytes), headerSize},
                              {comment.data(), static_cast<long>(comment.size())},
                              {data.data(), static_cast<long>(data.size())}};
    for (size_t i = 0; i < 3; ++i) {
        ogg_packet p{};
        p.packet = packets[i].bytes;
        p.bytes = packets[i].size;
        // Begin-of-stream is set on the header and end-of-stream on the data packet.
        p.b_o_s = i == 0;
        p.e_o_s = i == 2;
        p.granulepos = 0;  // no length known: nothing but the packet itself bounds the sound
        p.packetno = static_cast<ogg_int64_t>(i);
        ogg_stream_packetin(&stream, &p);
        flush();
    }
    ogg_stream_clear(&stream);
    // The header bytes from speex_header_to_packet are freed only after they have been copied into
    // pages.
    speex_header_free(headerBytes);
    return file;
}

}  // namespace

TEST(SpeexPackets, AHeaderClaimingHugePacketsDoesNotInflateASmallOne) {
    // Ten kilobytes of zero bits would make sixteen thousand frames of 160 samples.
    std::vector<uint8_t> file = speexWithFramesPerPacket(1000000, 10000);
    auto source = openSource(makeMemoryFile(file.data(), static_cast<int>(file.size())), FF_SPEEX);
    ASSERT_TRUE(source);
    std::vector<int16_t> buffer(4096);
    int total = 0;
    // The cap of 10 million frames ends the loop even if the source never stops.
    for (int n; total < 10000000 && (n = source->read(4096, buffer.data())) > 0;) total += n;
    // One packet holds at most ten frames, as encoders write them.
    EXPECT_LE(total, 10 * 160);
}
