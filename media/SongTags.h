#pragma once
// What the music player reads about a track besides its sound: title and
// artist from ID3 tags, and the arithmetic of its bit rate, position and the
// system decoder's volume and balance scales.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orb {

struct SongTags {
    std::wstring title, artist;
};

// The ID3 version 2 tag at the start of an MP3 file (head: the file's first
// bytes): title, and the artist or else the composer, trimmed. Nothing when
// the file starts with no such tag.
std::optional<SongTags> readId3v2(std::span<const uint8_t> head);
// How many bytes of a file's start readId3v2 wants: the whole tag, within a bound.
size_t id3v2Length(std::span<const uint8_t> firstTen);
// The ID3 version 1 tag in a file's last 128 bytes, in the ANSI code page, trimmed.
std::optional<SongTags> readId3v1(std::span<const uint8_t> last128);

// Kilobits per second over the whole file; 0 without a duration.
int32_t bitrateKbps(uint64_t fileBytes, int32_t durationSeconds);
// Where a position lies, per mille of the length, truncated; 0 without a length.
int32_t positionPermille(double position, double length);
// The position a per-mille value names, truncated; the value is clamped to 0..1000.
int64_t seekTarget(int32_t permille, double length);

// The system decoder's scales: attenuation in hundredths of a decibel for a
// linear volume of 0..10000, and the balance for a pan of -100..100 (positive
// to the right).
int32_t decoderAttenuation(int32_t linearVolume);
int32_t decoderBalance(int32_t pan);

}  // namespace orb
