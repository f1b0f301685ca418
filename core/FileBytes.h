#pragma once
// Whole files through the C library: the shipped programs carry neither
// iostreams nor std::filesystem, whose locale machinery would double their size.
#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orb {

#if defined(_WIN32)
using SystemPathChar = wchar_t;
#else
using SystemPathChar = char;
#endif

// By a name as the system spells it: UTF-16 on Windows, bytes elsewhere.
// Nothing when no readable file is there (a folder included).
// At most limit bytes are read: the rest of a larger file is left unread.
std::optional<std::vector<uint8_t>> readSystemFile(const SystemPathChar* name, size_t limit = SIZE_MAX);
bool writeSystemFile(const SystemPathChar* name, std::span<const uint8_t> bytes);

// By project text, which becomes UTF-8 where the system's names are bytes.
std::optional<std::vector<uint8_t>> readFileBytes(const std::wstring& path, size_t limit = SIZE_MAX);
// Whether a readable file (not a folder) is there, without reading it.
bool fileReadable(const std::wstring& path);

// For the tools and the tests, which name files by std::filesystem::path. In
// a file of their own (WholeFile.cpp), so that a program that does not use
// them does not carry std::filesystem.
std::vector<uint8_t> readWholeFile(const std::filesystem::path& path);  // throws StreamError
void writeWholeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace orb
