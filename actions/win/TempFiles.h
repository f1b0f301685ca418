#pragma once
// Files menuhost writes for itself while it runs, cleaning up after a file
// that is still in use when menuhost ends, and after earlier runs that could
// not clean up (a killed run, an eject program still running at the end).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "framework/Handles.h"

namespace orb {

// A new empty file in the system's temporary folder, named "orbXXXX.tmp" by
// the system; throws OrbError when none can be made.
std::wstring NewTempFileName();
// Writes bytes into a file that must not exist yet: never over another file
// and never through a link someone left under that name. Throws OrbError.
void WriteNewFile(const std::wstring& path, std::span<const uint8_t> bytes);
// Fills the empty file NewTempFileName made with bytes; throws OrbError.
void FillTempFile(const std::wstring& path, std::span<const uint8_t> bytes);

// A program or library written out to run: open for reading, sharing neither
// writing nor deleting, so that until it is released nobody can change or
// remove it between our writing it and the system loading it.
struct HeldFile {
    std::wstring path;
    FileHandle handle;
};

// A folder of our own in the temporary folder for the programs and libraries
// menuhost writes out and runs: "orb" and eight hexadecimal digits, writable
// only by the user who made it, so nobody can plant a file beside ours (a
// library the system would load from there) or swap one. The folder and what
// is in it go with the object, unless kept.
class PrivateFolder {
public:
    PrivateFolder();  // throws OrbError when none can be made
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::wstring& path() const { return path_; }
    // A new file of the folder, written and held; throws OrbError.
    HeldFile write(const std::wstring& name, std::span<const uint8_t> bytes);
    // Leaves the folder behind: what runs from it outlives the program.
    void keep() { kept_ = true; }

private:
    std::wstring path_;
    bool kept_ = false;
};

// What earlier runs left in the temporary folder, by the exact names we give
// (actions/TempNames.h): files, and our folders that hold nothing but our
// files, not written to for ten minutes (a run still going writes its files
// as it needs them) and that no running process holds.
void RemoveStaleTempFiles();
// The same for a given folder and age, which tests choose.
void RemoveStaleTempFiles(const std::wstring& folder, uint64_t olderThanSeconds);

// A name in folder that no file or folder has yet; throws OrbError
// "Too many file in directory FOLDER" when every name is taken.
std::string UniqueFileName(const std::string& folder, const std::string& extension);

// At the next restart, file is renamed to newName, or deleted when there is
// none (a folder too, once empty). A refusal, such as a standard user's, is ignored.
void ScheduleDeleteAtRestart(const std::wstring& file, const std::optional<std::wstring>& newName = std::nullopt);

// The 9x family's way of doing the same: an entry in ini's rename section.
// Errors are thrown to the caller; a half-written file is removed.
void ScheduleRenameInWininit(const std::string& iniPath, const std::string& file,
                             const std::optional<std::string>& newName);

}  // namespace orb
