#pragma once
// The music player's playlist: built from single files and from .m3u, .m3u8
// and .pls playlists (expanded in place, nested ones too), and walked in order,
// shuffled (every item once before any repeats) or repeating.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/RandomSource.h"

namespace orb {

struct TAudierePlayListItem {
    std::wstring FileName;
    bool Played = false;
};

// Where playlists are read from: the file system in the program, files held
// in memory in the tests and the fuzzer.
class PlayListFiles {
public:
    virtual ~PlayListFiles() = default;
    // The bytes of a file; nothing when it cannot be read.
    virtual std::optional<std::vector<uint8_t>> read(const std::wstring& path) const = 0;
};
// The file system, refusing files larger than any playlist a disc would hold.
const PlayListFiles& systemPlayListFiles();

enum class PlayMode : uint8_t { Normal = 0, Shuffle = 1, RepeatAll = 2 };

class TAudierePlayList {
public:
    // Hostile or broken playlists name themselves, or one another many times
    // over; reading stops at these bounds.
    static constexpr size_t kMaxItems = 100000;
    static constexpr int kMaxDepth = 16;
    static constexpr int kMaxPlaylistReads = 1000;
    static constexpr uint64_t kMaxPlaylistBytesInAll = 64u << 20;

    explicit TAudierePlayList(RandomSource& random, const PlayListFiles& files = systemPlayListFiles())
        : random_(random), files_(files) {}

    // By the extension: a playlist is read into the list, anything else is one item.
    void AddFile(const std::wstring& name);
    // A fresh list from one name; true when it holds items.
    bool LoadFrom(const std::wstring& name);
    void Clear();
    void SetMode(PlayMode mode);
    PlayMode mode() const { return mode_; }

    // The current index, chosen when out of range (at random when shuffling);
    // -1 for an empty list.
    int CurrentIndex();
    // The index after or before the current one, which becomes current; -1 past either end unless repeating.
    int NextIndex();
    int PreviousIndex();
    int FirstIndex() const { return items_.empty() ? -1 : 0; }
    // The item's file name, marked as played; empty out of range.
    std::wstring TakeItem(int index);

    const std::vector<TAudierePlayListItem>& items() const { return items_; }
    int count() const { return static_cast<int>(items_.size()); }

private:
    void addFile(const std::wstring& name, int depth);
    void readM3u(const std::wstring& path, int depth);
    void readPls(const std::wstring& path, int depth);
    // The playlist's text, when it may be read now (not already open above, within the bounds).
    std::optional<std::wstring> openPlaylist(const std::wstring& path, int depth);
    void addRelative(const std::wstring& playlist, const std::wstring& entry, int depth);
    int pickRandom();
    bool inRange(int i) const { return i >= 0 && i < count(); }

    RandomSource& random_;
    const PlayListFiles& files_;
    std::vector<TAudierePlayListItem> items_;
    int current_ = -1;
    PlayMode mode_ = PlayMode::Normal;
    std::vector<std::wstring> open_;  // playlists being read, outermost first
    int reads_ = 0;
    uint64_t bytesRead_ = 0;
};

// What the end of a track leads to, by the mode and where the list stands.
enum class TrackEndStep { PlayNext, PlayFirst, StopAndRelease };
TrackEndStep stepAtTrackEnd(PlayMode mode, int currentIndex, int count);

}  // namespace orb
