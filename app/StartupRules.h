#pragma once
// The start-up's decisions that need no window: splitting and reading the
// command line, where the project is looked for, which fonts are taken, which
// page opens, where the window is centred.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orb {

class TOrbForm;

// Arguments as the program sees them, argument 0 (the program) included.
// Splitting ends at the first empty argument, as counting arguments does.
std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine);

struct CommandLineOptions {
    std::wstring projectPath;
    std::wstring startPageName;
    bool runAsRequested = false;
};
CommandLineOptions ParseCommandLine(const std::vector<std::wstring>& arguments);

// The program's own name with ".orb" in place of its extension.
std::wstring DefaultProjectPath(std::wstring_view programPath);
// The folder of a path, without a trailing backslash.
std::wstring ProjectDirOf(std::wstring_view projectPath);
bool IsProjectFontFile(std::wstring_view fileName);
// Whether a font file's first bytes are what its kind starts with, before the
// system's font parser is given it: TrueType and OpenType tables, a font
// collection, a resource program (.fon, .fot), a raw bitmap font, a Type 1 font.
bool FontFileLooksRight(std::wstring_view fileName, std::span<const uint8_t> head, uint64_t fileSize);
// The page "-p NAME" picks, compared without letter case; StartupPage otherwise.
int32_t SelectStartPage(const TOrbForm& form, std::wstring_view startPageName);
// The elevated second instance's parameters: each argument quoted, then " -runas".
std::wstring RelaunchParameters(const std::vector<std::wstring>& arguments);
// Centre of the screen, rounded toward zero.
inline int centredOrigin(int screenExtent, int windowExtent) { return (screenExtent - windowExtent) / 2; }

}  // namespace orb
