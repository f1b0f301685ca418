#pragma once
#include <optional>
#include <string>
#include <vector>

namespace orb {

// Fonts of the FontData folder beside the project, registered for the
// session while the menu runs. They go at the latest with the object, so that
// a start-up that fails leaves none behind; only leaving the process without
// unwinding (for an elevated copy that takes over) keeps them.
class ProjectFonts {
public:
    ProjectFonts() = default;
    ~ProjectFonts() { unload(); }
    ProjectFonts(const ProjectFonts&) = delete;
    ProjectFonts& operator=(const ProjectFonts&) = delete;

    void load(const std::wstring& projectDir);
    void unload();  // a second call does nothing
    const std::optional<std::vector<std::wstring>>& files() const { return files_; }

private:
    std::optional<std::vector<std::wstring>> files_;
};

}  // namespace orb
