/*
 * Turns a Font description into a GDI font. logFontOf maps style bits, charset, pitch and the ANSI
 * face name into a LOGFONTW; createFont uses it as is, and createTurnedFont turns it.
 * screenFontInstalled asks the screen whether a face exists.
 */
#include "framework/Fonts.h"

#include <cwchar>
#include <string_view>

#include "core/Text.h"

namespace orb {

namespace {

LOGFONTW logFontOf(const Font& font) {
    LOGFONTW lf{};
    lf.lfHeight = font.height;
    // Style is a bit set: 1 bold, 2 italic, 4 underline, 8 strike-out. E.g. style 5 gives a bold,
    // underlined font.
    lf.lfWeight = (font.style & 1u) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (font.style & 2u) ? TRUE : FALSE;
    lf.lfUnderline = (font.style & 4u) ? TRUE : FALSE;
    lf.lfStrikeOut = (font.style & 8u) ? TRUE : FALSE;
    lf.lfCharSet = static_cast<BYTE>(font.charset);
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    // fpDefault, fpVariable, fpFixed
    lf.lfPitchAndFamily = static_cast<BYTE>(font.pitch == 1   ? VARIABLE_PITCH
                                            : font.pitch == 2 ? FIXED_PITCH
                                                              : DEFAULT_PITCH);
    std::wstring face = ansiCodePage().toWide(font.name);
    // At most LF_FACESIZE - 1 characters are copied; the zeroed struct keeps a cut name
    // terminated.
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return lf;
}

}  // namespace

GdiObject createFont(const Font& font) {
    LOGFONTW lf = logFontOf(font);
    return GdiObject(CreateFontIndirectW(&lf));
}

GdiObject createTurnedFont(const Font& font, int escapementTenths) {
    LOGFONTW lf = logFontOf(font);
    // Escapement is in tenths of a degree, so 900 is a quarter turn. TrueType precision makes the
    // font mapper prefer a TrueType face.
    lf.lfEscapement = escapementTenths;
    lf.lfOrientation = 0;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    // "Default" names no face the system can turn.
    if (std::wstring_view(lf.lfFaceName) == L"Default") wcsncpy(lf.lfFaceName, L"MS Sans Serif", LF_FACESIZE - 1);
    return GdiObject(CreateFontIndirectW(&lf));
}

namespace {
int CALLBACK foundFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Returning 0 stops the enumeration after the first family found.
    return 0;  // one is enough
}
}  // namespace

bool screenFontInstalled(const wchar_t* faceName) {
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &lf, &foundFamily, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

}  // namespace orb
