// Playlists and song tags from untrusted bytes: the input is every playlist
// the reader asks for, so lists that name themselves, one another or millions
// of entries all come through here, and the same bytes are read as tags.
#include <cstddef>
#include <cstdint>

#include "media/AudierePlayList.h"
#include "media/SongTags.h"

namespace {

struct SameBytesEverywhere final : orb::PlayListFiles {
    std::vector<uint8_t> bytes;
    std::optional<std::vector<uint8_t>> read(const std::wstring&) const override { return bytes; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SameBytesEverywhere files;
    files.bytes.assign(data + 1, data + size);
    orb::SeededRandom random(data[0]);
    orb::TAudierePlayList list(random, files);
    static const wchar_t* const names[] = {L"C:\\a.m3u", L"C:\\a.m3u8", L"D:\\b.pls", L"x.PLS"};
    list.LoadFrom(names[data[0] % 4]);
    list.SetMode(static_cast<orb::PlayMode>(data[0] % 3));
    for (int i = 0; i < 8; ++i) list.TakeItem(i % 2 ? list.NextIndex() : list.PreviousIndex());

    std::span<const uint8_t> all(data, size);
    (void)orb::readId3v2(all.first(std::min(size, orb::id3v2Length(all) ? orb::id3v2Length(all) : size)));
    if (size >= 128) (void)orb::readId3v1(all.last(128));
    return 0;
}
