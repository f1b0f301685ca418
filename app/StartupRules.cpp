/*
 * Makes the start-up decisions that need no window. The command line is split into arguments and
 * then read into options. The project's path and folder are derived from the program's path, and
 * font files are filtered by name and first bytes. The opening page is chosen, and the parameters
 * for an elevated restart are built. Each function works only on its inputs, with no shared state.
 */
#include "app/StartupRules.h"

#include <algorithm>
#include <initializer_list>

#include "app/OrbForm.h"
#include "core/Text.h"

namespace orb {

namespace {

// Space and every control character count as separators; NUL is excluded so that the loops below
// can stop at it as the end of the string.
bool isSeparator(wchar_t c) { return c >= 1 && c <= 32; }

// One argument from p onwards; quotes are dropped, "" before an argument skipped.
size_t nextArgument(std::wstring_view s, size_t p, std::wstring& arg) {
    arg.clear();
    for (;;) {
        while (p < s.size() && s[p] != 0 && isSeparator(s[p])) ++p;
        // Each empty pair of quotes between separators is skipped, so `"" x` yields `x`.
        if (p + 1 < s.size() && s[p] == L'"' && s[p + 1] == L'"')
            p += 2;
        else
            break;
    }
    while (p < s.size() && s[p] != 0 && !isSeparator(s[p])) {
        // Quotes toggle nothing beyond one run: `a"b c"d` yields the single argument `ab cd`; an
        // unclosed quote runs to the end.
        if (s[p] == L'"') {
            ++p;
            while (p < s.size() && s[p] != 0 && s[p] != L'"') arg += s[p++];
            if (p < s.size() && s[p] == L'"') ++p;
        } else {
            arg += s[p++];
        }
    }
    return p;
}

}  // namespace

std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine) {
    std::vector<std::wstring> out;
    std::wstring arg;
    size_t p = nextArgument(commandLine, 0, arg);
    out.push_back(arg);  // the program, whatever it looks like
    for (;;) {
        p = nextArgument(commandLine, p, arg);
        // An empty result means the text ran out, since skipped empty quotes never produce one.
        // Argument 0 alone is kept even when empty.
        if (arg.empty()) break;
        out.push_back(arg);
    }
    return out;
}

CommandLineOptions ParseCommandLine(const std::vector<std::wstring>& args) {
    CommandLineOptions o;
    // The comparisons are exact and case-sensitive. A `-p` with nothing after it is ignored, and
    // when several bare arguments appear, the last one becomes the project path.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == L"-runas") {
            o.runAsRequested = true;
        } else if (args[i] == L"-p") {
            if (i + 1 < args.size()) o.startPageName = args[++i];
        } else {
            o.projectPath = args[i];
        }
    }
    return o;
}

std::wstring DefaultProjectPath(std::wstring_view programPath) {
    // Only a dot after the last backslash or colon is an extension: `C:\menu\run.exe` becomes
    // `C:\menu\run.orb`, but `C:\a.b\run` becomes `C:\a.b\run.orb`.
    size_t dot = programPath.find_last_of(L".\\:");
    std::wstring base(programPath);
    if (dot != std::wstring_view::npos && programPath[dot] == L'.') base.resize(dot);
    return base + L".orb";
}

std::wstring ProjectDirOf(std::wstring_view projectPath) {
    // Forward slashes are not separators. For `D:\menu.orb` the copy is `D:\` and the trailing
    // backslash is dropped, leaving `D:`. A path with no separator gives an empty folder.
    size_t sep = projectPath.find_last_of(L"\\:");
    std::wstring dir(sep == std::wstring_view::npos ? std::wstring_view() : projectPath.substr(0, sep + 1));
    if (!dir.empty() && dir.back() == L'\\') dir.pop_back();
    return dir;
}

bool FontFileLooksRight(std::wstring_view name, std::span<const uint8_t> head, uint64_t fileSize) {
    // Files under 64 bytes or over 256 MiB, and heads under 4 bytes, are refused. Because of the
    // 4-byte minimum, every prefix compared below fits inside the head.
    if (fileSize < 64 || head.size() < 4 || fileSize > (256u << 20)) return false;
    auto starts = [&](std::initializer_list<uint8_t> bytes) {
        return std::equal(bytes.begin(), bytes.end(), head.begin());
    };
    // A name without a dot gives an empty extension, which matches nothing and so is refused.
    std::wstring ext(name.substr(std::min(name.size(), name.find_last_of(L'.'))));
    for (auto& c : ext)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
    if (ext == L".ttf" || ext == L".otf" || ext == L".ttc")
        return starts({0, 1, 0, 0}) || starts({'O', 'T', 'T', 'O'}) || starts({'t', 'r', 'u', 'e'}) ||
               starts({'t', 't', 'c', 'f'});
    if (ext == L".fon" || ext == L".fot") return starts({'M', 'Z'});
    if (ext == L".fnt") return starts({0, 2}) || starts({0, 3});
    if (ext == L".pfb") return starts({0x80, 0x01});
    if (ext == L".pfm") return starts({0, 1});
    // A .mmm file is accepted on its size alone, with no byte check.
    return ext == L".mmm";
}

bool IsProjectFontFile(std::wstring_view name) {
    // Names under 5 characters are refused, so a bare `.ttf` does not count. Letter case is
    // ignored only for A to Z.
    if (name.size() < 5) return false;
    size_t dot = name.find_last_of(L'.');
    if (dot == std::wstring_view::npos) return false;
    std::wstring ext(name.substr(dot));
    for (auto& c : ext)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
    for (const wchar_t* known : {L".fon", L".fnt", L".ttf", L".ttc", L".fot", L".otf", L".mmm", L".pfb", L".pfm"})
        if (ext == known) return true;
    return false;
}

int32_t SelectStartPage(const TOrbForm& form, std::wstring_view name) {
    if (!name.empty()) {
        // Matching is by whole name without letter case, and the first matching page wins. An
        // unknown name falls back to the project's start-up page.
        std::wstring wanted = upperCase(name);
        const auto& pages = form.pages.lines;
        for (size_t i = 0; i < pages.size(); ++i)
            if (upperCase(pages[i]) == wanted) return static_cast<int32_t>(i);
    }
    return form.startupPage();
}

std::wstring RelaunchParameters(const std::vector<std::wstring>& args) {
    std::wstring params;
    for (size_t i = 1; i < args.size(); ++i) {
        // Each argument is quoted again so that ones with spaces survive. For `prog`, `a b`, `-p`,
        // `X` the result is `"a b" "-p" "X" -runas`; splitting drops those quotes again, so `-p`
        // is still recognised.
        if (i > 1) params += L' ';
        params += L'"' + args[i] + L'"';
    }
    // With no arguments beyond the program, the result is ` -runas` with a leading space.
    return params + L" -runas";
}

}  // namespace orb
