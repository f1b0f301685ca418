/*
 * Reads and writes whole files through C stdio, with a unique_ptr deleter closing each FILE.
 * readFileBytes and fileReadable take project text, turn it into the system's name form and pass
 * it on to readSystemFile or openFile.
 */
#include "core/FileBytes.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/Text.h"

namespace orb {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens in binary mode so line endings are not translated; a failed open yields an empty File, for
// which the deleter is never called.
File openFile(const SystemPathChar* name, bool write) {
#if defined(_WIN32)
    return File(_wfopen(name, write ? L"wb" : L"rb"));
#else
    return File(std::fopen(name, write ? "wb" : "rb"));
#endif
}

}  // namespace

std::optional<std::vector<uint8_t>> readSystemFile(const SystemPathChar* name, size_t limit) {
    File f = openFile(name, false);
    if (!f) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    size_t n;
    // Each read asks for at most what the limit still allows: with a limit of 20000, 16384 bytes
    // come first and then 3616.
    while (bytes.size() < limit &&
           (n = std::fread(chunk, 1, std::min(sizeof chunk, limit - bytes.size()), f.get())) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    // Reading a folder fails here rather than at the open on some systems.
    if (std::ferror(f.get())) return std::nullopt;
    return bytes;
}

bool writeSystemFile(const SystemPathChar* name, std::span<const uint8_t> bytes) {
    // Closing by hand after release reports a failed flush of buffered data, and release keeps the
    // deleter from closing the stream a second time.
    File f = openFile(name, true);
    // fwrite may not be handed the null data of an empty span.
    return f && (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size()) &&
           std::fclose(f.release()) == 0;
}

bool fileReadable(const std::wstring& path) {
    if (path.empty()) return false;
#if defined(_WIN32)
    File f = openFile(path.c_str(), false);
#else
    File f = openFile(utf16ToUtf8(path).c_str(), false);
#endif
    if (!f) return false;
    uint8_t first;
    (void)std::fread(&first, 1, 1, f.get());
    return !std::ferror(f.get());
}

std::optional<std::vector<uint8_t>> readFileBytes(const std::wstring& path, size_t limit) {
    if (path.empty()) return std::nullopt;
#if defined(_WIN32)
    return readSystemFile(path.c_str(), limit);
#else
    return readSystemFile(utf16ToUtf8(path).c_str(), limit);
#endif
}

}  // namespace orb
