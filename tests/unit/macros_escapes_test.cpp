/*
 * Checks three text helpers from the actions code. ExpandMacros replaces folder macros and
 * environment references using a MacroValues record. UnescapeText turns backslash escapes into
 * characters, reading byte escapes through an 8-bit code page. EscapeText reverses it, and
 * UnescapeText must give back its input. Each table-driven test prints the failing input as UTF-8
 * next to the mismatch.
 */
#include <gtest/gtest.h>

#include <map>

#include "actions/OrbEscape.h"
#include "actions/OrbMacros.h"
#include "core/Errors.h"
#include "core/Text.h"

using namespace orb;

namespace {

// Builds one fixed set of folder values with no trailing backslashes. Its environment lookup
// returns an empty string for any name not in its small map, which is how the "unset" cases are
// simulated.
MacroValues sampleValues() {
    MacroValues v;
    v.cdrom = L"E:";
    v.winDir = L"C:\\WINDOWS";
    v.sysDir = L"C:\\WINDOWS\\system32";
    v.desktop = L"C:\\Users\\ann\\Desktop";
    v.environment = [](const std::wstring& name) {
        // X's value is itself an environment reference, so the expected output shows the result is
        // not scanned a second time.
        static const std::map<std::wstring, std::wstring> env = {{L"HOME", L"C:\\Users\\ann"}, {L"X", L"%%ENV-HOME%%"}};
        auto it = env.find(name);
        return it == env.end() ? std::wstring() : it->second;
    };
    return v;
}

}  // namespace

TEST(ExpandMacros, FolderMacrosAndEnvironmentReferences) {
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    };
    // In the last tricky case, "%%ENV-%%" has an empty name and stays as text. Its closing "%%"
    // then opens "%%ENV-HOME%%", so only the HOME reference is replaced.
    const Case cases[] = {
        {L"%CDROM%\\setup.exe", L"E:\\setup.exe"},  // a drive root keeps one backslash
        {L"%cdRom%\\a.txt", L"E:\\a.txt"},
        {L"%WINDIR%\\notepad.exe", L"C:\\WINDOWS\\notepad.exe"},
        {L"%SysDir%\\x.dll|%Desktop%\\y", L"C:\\WINDOWS\\system32\\x.dll|C:\\Users\\ann\\Desktop\\y"},
        {L"%%ENV-HOME%%\\docs", L"C:\\Users\\ann\\docs"},
        {L"%%env-HOME%%\\docs", L"C:\\Users\\ann\\docs"},
        {L"%%ENV- HOME %%\\docs", L"C:\\Users\\ann\\docs"},  // the name is trimmed
        {L"%%ENV-%%\\docs", L"%%ENV-%%\\docs"},              // an empty name stays
        {L"%%ENV-NOPE%%after", L"after"},                    // unset: nothing
        {L"%%ENV-HOME", L"%%ENV-HOME"},                      // no closing %%: unchanged
        {L"%%ENV-X%%", L"%%ENV-HOME%%"},                     // values are not expanded again
        {L"100%% %%ENV-HOME%%", L"100%% C:\\Users\\ann"},    // a %% that opens nothing is skipped
        {L"%%ENV-%%ENV-HOME%%", L"%%ENV-C:\\Users\\ann"},    // an empty one's closing %% opens the next
        {L"plain", L"plain"},
    };
    MacroValues v = sampleValues();
    for (const auto& c : cases) EXPECT_EQ(ExpandMacros(c.in, v), c.out) << utf16ToUtf8(c.in);
}

TEST(ExpandMacros, FolderValuesLoseTheirTrailingBackslash) {
    // A drive root such as "D:\" drops its backslash, so "%CDROM%\setup.exe" ends with a single
    // separator; other paths and the empty string pass through unchanged.
    EXPECT_EQ(withoutTrailingBackslash(L"D:\\"), L"D:");
    EXPECT_EQ(withoutTrailingBackslash(L"D:\\menu"), L"D:\\menu");
    EXPECT_EQ(withoutTrailingBackslash(L""), L"");
}

TEST(UnescapeText, TheWholeEscapeTable) {
    struct Case {
        const wchar_t* in;
        std::wstring out;
    };
    // Octal escapes take at most three digits and hex escapes at most two. For example, "\1234"
    // reads 123 octal (83, 'S') and leaves '4', and "\x414" reads 0x41 ('A') and leaves '4'. An
    // escape letter outside the table keeps both characters.
    const Case cases[] = {
        {L"a\\nb", L"a\nb"},
        {L"\\a\\b\\t\\v\\f\\r", L"\a\b\t\v\f\r"},
        {L"\\\\ \\\" \\' \\?", L"\\ \" ' ?"},
        {L"\\101", L"A"},
        {L"\\0", std::wstring(1, L'\0')},
        {L"\\1234", L"S4"},  // three octal digits at most
        {L"\\x41", L"A"},
        {L"\\x4G", L"\x04G"},  // one hexadecimal digit, then the G as it is
        {L"\\x414", L"A4"},    // two hexadecimal digits at most
        {L"\\xZ", L"\\xZ"},
        {L"end\\x", L"end\\x"},
        {L"\\q", L"\\q"},  // outside the table: both kept
        {L"end\\", L"end\\"},
        {L"\\xE9\\x80", L"\u00E9\u20AC"},  // bytes of the 8-bit code page (here Windows-1252)
        {L"C:\\new\\table", L"C:\new\table"},
    };
    for (const auto& c : cases) EXPECT_EQ(UnescapeText(c.in, windows1252()), c.out) << utf16ToUtf8(c.in);
}

// Three octal digits can reach 511, but a value must fit one code-page byte. "\400" is 256 and
// throws OrbError with this exact message, while "\377" is 255 and maps to U+00FF.
TEST(UnescapeText, OctalAbove255Fails) {
    try {
        UnescapeText(L"x\\400", windows1252());
        FAIL() << "no error";
    } catch (const OrbError& e) {
        EXPECT_STREQ(e.what(), "Numeric constant too large.");
    }
    EXPECT_EQ(UnescapeText(L"\\377", windows1252()), L"\u00FF");
}

TEST(EscapeText, EscapesControlCharactersAndRoundTrips) {
    // Control characters and the double quote are escaped, while the apostrophe and '?' are left
    // alone. ESC comes out as a lowercase two-digit hex escape.
    EXPECT_EQ(EscapeText(L"\t"), L"\\t");
    EXPECT_EQ(EscapeText(L"\""), L"\\\"");
    EXPECT_EQ(EscapeText(L"a'b?c"), L"a'b?c");
    EXPECT_EQ(EscapeText(std::wstring(1, L'\x1B')), L"\\x1b");
    EXPECT_EQ(EscapeText(L"C:\\new"), L"C:\\\\new");
    std::wstring all;
    // The round trip covers every code from 1 to 127 plus one Latin and one CJK character. Code 0
    // is left out of the string.
    for (wchar_t c = 1; c < 128; ++c) all += c;
    all += L"\u00E9\u4E2D";
    EXPECT_EQ(UnescapeText(EscapeText(all), windows1252()), all);
}
