/*
 * Each function below builds one enumeration description, a type name plus its value names, as a
 * function-local static and returns a reference to it. The static is built on the first call, with
 * initialisation that C++ makes thread-safe, and lives until the program ends, so callers may keep
 * the reference. Each name list follows the enumerators of the matching enum in OrbTypes.h in the
 * same order. Reordering one list without the other puts them out of step.
 */
#include "graphics/OrbTypes.h"

namespace orb {

const EnumType& fillStyleType() {
    // Three names, so positions 0 to 2 of the list line up with afsNormal, afsGradient and
    // afsGlyph.
    static const EnumType t{"TOrbFillStyle", {"afsNormal", "afsGradient", "afsGlyph"}};
    return t;
}
const EnumType& windowStyleType() {
    static const EnumType t{"TOrbWindowStyle", {"awsNormal", "awsNoBorder", "awsFullScreen", "awsShaped"}};
    return t;
}
const EnumType& positionStyleType() {
    static const EnumType t{"TOrbPosition", {"apsLeftTop", "apsLeftBottom", "apsRightTop", "apsRightBottom"}};
    return t;
}
const EnumType& windowModeType() {
    static const EnumType t{"TOrbWindowMode", {"awmNormal", "awmMaximized", "awmMinimized", "awmHidden"}};
    return t;
}
const EnumType& textRenderModeType() {
    static const EnumType t{"TOrbTextRenderMode", {"atmSystemDefault", "atmAntiAlias"}};
    return t;
}
const EnumType& actionTypeType() {
    // Eighteen names, aatNone first and aatEject last, matching the eighteen enumerators of
    // TOrbActionType one for one.
    static const EnumType t{
        "TOrbActionType",
        {"aatNone", "aatRunProgram", "aatRunProgramAsAdmin", "aatOpenDocument", "aatExplore", "aatGotoWeb", "aatMail",
         "aatPopupMessage", "aatShowPicture", "aatSlideShow", "aatControlIA", "aatJumpToPage", "aatMinimize", "aatCopy",
         "aatPrint", "aatPopupMenu", "aatExit", "aatEject"}};
    return t;
}
const EnumType& bgMusicControlType() {
    static const EnumType t{"TOrbBGMusicControl",
                            {"amcNone", "amcPlayBGMusic", "amcStopBGMusic", "amcToggleBGMusic", "amcStopAndResume"}};
    return t;
}
// Three names against the four of TOrbWindowStyle, so the two lists cannot stand in for each
// other.
const EnumType& spWindowStyleType() {
    static const EnumType t{"TSPWindowStyle", {"swsNormal", "swsNoBorder", "swsShaped"}};
    return t;
}
const EnumType& controlIATypeType() {
    static const EnumType t{"TOrbControlIAType",
                            {"iatNone", "iatImage", "iatTextBox", "iatRichText", "iatMusicPlayer", "iatFlash",
                             "iatWebBrowser", "iatMediaPlayer", "iatPDFViewer"}};
    return t;
}
const EnumType& buttonStyleType() {
    static const EnumType t{"TOrbButtonStyle",
                            {"absWindows", "absNormal", "absSolid", "absSemiTransparent", "absTransparent", "absFlat",
                             "absNoBorder", "absHotSpot"}};
    return t;
}
const EnumType& glyphLayoutType() {
    static const EnumType t{"TOrbGlyphLayout", {"aglGlyphLeft", "aglGlyphRight", "aglGlyphTop", "aglGlyphBottom"}};
    return t;
}
const EnumType& coolButtonTextStyleType() {
    static const EnumType t{"TOrbCoolButtonTextStyle", {"abtNormal", "abtLowered", "abtRaised"}};
    return t;
}
const EnumType& horizontalAlignmentType() {
    static const EnumType t{"TOrbHorizontalAlignment", {"ahaLeft", "ahaCenter", "ahaRight"}};
    return t;
}
const EnumType& verticalAlignmentType() {
    static const EnumType t{"TOrbVerticalAlignment", {"avaTop", "avaMiddle", "avaBottom"}};
    return t;
}
const EnumType& gradFillStyleType() {
    // Thirty-two names laid out six to a line, agsLinearH first and agsButterfly last as in the
    // enum; a name added or dropped here would shift every later one.
    static const EnumType t{
        "TOrbGradFillStyle",
        {"agsLinearH",     "agsLinearV",    "agsReflectedH", "agsReflectedV",  "agsRectangleC",  "agsRectangleL",
         "agsRectangleR",  "agsRectangleT", "agsRectangleB", "agsRectangleLT", "agsRectangleLB", "agsRectangleRT",
         "agsRectangleRB", "agsRadialC",    "agsRadialL",    "agsRadialR",     "agsRadialT",     "agsRadialB",
         "agsRadialLT",    "agsRadialLB",   "agsRadialRT",   "agsRadialRB",    "agsDiagonalLF",  "agsDiagonalLB",
         "agsDiagonalRF",  "agsDiagonalRB", "agsArrowL",     "agsArrowR",      "agsArrowU",      "agsArrowD",
         "agsDiamond",     "agsButterfly"}};
    return t;
}

}  // namespace orb
