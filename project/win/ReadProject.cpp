/*
 * Turns a project location into a read into a root form, reporting Missing, Read or Broken, and
 * finds a container appended to the program file, catching every std::exception along the way.
 */
#include "project/win/ReadProject.h"

#include "core/Errors.h"
#include "project/Container.h"
#include "project/win/OrbFileStream.h"

namespace orb {

namespace {
bool isExistingFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    // Directories do not count as files.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
}  // namespace

ProjectRead ReadProjectInto(const ProjectLocation& location, CustomForm& root, const ClassRegistry& registry) {
    if (location.path.empty() || !isExistingFile(location.path)) return ProjectRead::Missing;
    std::unique_ptr<TOrbFileStream> file;
    try {
        file = std::make_unique<TOrbFileStream>(location.path);
    } catch (const std::exception&) {
        return ProjectRead::Missing;  // locked or no access: the default window stays, silently
    }
    try {
        // Appended containers start at the recorded offset; otherwise the read starts at the
        // beginning of the file.
        if (location.appended) file->seek(location.offset, SeekOrigin::Begin);
        // The answer of readContainer is not looked at: a file without the magic also reports
        // Read, and root stays as it was.
        readContainer(*file, root, registry);
    } catch (const std::exception&) {
        return ProjectRead::Broken;
    }
    return ProjectRead::Read;
}

// Any failure, including a program file that cannot be opened, gives a location with an empty
// path, which ReadProjectInto reports as Missing.
ProjectLocation FindAppendedProjectIn(const std::wstring& programPath) {
    ProjectLocation location;
    try {
        TOrbFileStream program(programPath);
        AppendedProject found = FindAppendedProject(program);
        if (found.appended) {
            location.path = programPath;
            location.appended = true;
            location.offset = found.offset;
        }
    } catch (const std::exception&) {
    }
    return location;
}

}  // namespace orb
