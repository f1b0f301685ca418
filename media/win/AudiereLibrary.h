#pragma once
// The audio library as the music player reaches it: "audiere.dll" found by the
// system's ordinary search (our own folder first), usable only when it has
// every one of the 22 entry points we know, so that a foreign or cut-down
// file counts as absent.
#include <array>
#include <iterator>

#include "audio/AudioInterface.h"
#include "framework/Win32.h"

namespace orb {

class AudiereLibrary {
public:
    // The entry table follows the engine's exported names (the 32-bit decorated
    // ones, which our library exports on 64 bits too).
    static constexpr size_t kEntryCount = std::size(adr::kEntryPointNames);

    // The process's binding.
    static AudiereLibrary& instance();

    // The library at a full path; does nothing once one is present. A bare or
    // relative name loads nothing: no folder the user happens to be in, and no
    // folder on PATH, may supply the library.
    void load(const std::wstring& path);
    // The library beside the program, as the package ships it; none beside a
    // one-file menu.
    void loadBesideProgram();
    // A one-file menu (the program carries its project) is all its package:
    // a library beside it did not come with it, and the folder it lies in is
    // often one that anyone's browser writes into, a downloads folder.
    void setOneFileMenu(bool oneFile) { oneFileMenu_ = oneFile; }
    bool available() const { return module_ != nullptr; }
    void unload();

    AudiereLibrary() = default;
    ~AudiereLibrary() { unload(); }
    AudiereLibrary(const AudiereLibrary&) = delete;
    AudiereLibrary& operator=(const AudiereLibrary&) = delete;

    // The entry points the music player calls; only while available.
    adr::AudioDevice* openDevice(const char* name, const char* parameters) const;
    adr::SampleSource* openSampleSource(const char* fileName, adr::FileFormat format) const;
    adr::SampleSource* openSampleSourceW(const wchar_t* fileName, adr::FileFormat format) const;
    adr::OutputStream* openSound(adr::AudioDevice* device, adr::SampleSource* source, bool streaming) const;
    // Any entry by its place in the table.
    FARPROC entry(size_t index) const { return entries_[index]; }

private:
    HMODULE module_ = nullptr;
    std::array<FARPROC, kEntryCount> entries_{};
    bool oneFileMenu_ = false;
};

}  // namespace orb
