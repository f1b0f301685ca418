/*
 * Holds the enum vocabularies for the rich-edit settings and the control's text path. Setting
 * FileName reads the file, with macros expanded and capped at `kFileLimit`, into RichLines as byte
 * lines. `showRichLines` then joins those lines into the shown source. `loaded()` rebuilds the
 * shown source once the project has finished loading, so RichLines that the project stored itself
 * also appear. An "open" action shows another file in the display alone and leaves FileName and
 * RichLines untouched. Every `show` bumps `shownVersion_`, which tells the display to take the new
 * source even when the text is identical.
 */
#include "hosts/OrbRichEdit.h"

#include <optional>
#include <vector>

#include "actions/OrbMacros.h"
#include "core/FileBytes.h"

namespace orb {

const EnumType& borderStyleType() {
    static const EnumType t{"TBorderStyle", {"bsNone", "bsSingle"}};
    return t;
}
const EnumType& richStreamFormatType() {
    static const EnumType t{"TRichStreamFormat", {"sfDefault", "sfRichText", "sfPlainText"}};
    return t;
}
const EnumType& clipboardCommandType() {
    static const EnumType t{"TClipboardCommand", {"caCopy", "caCut", "caPaste", "caClear", "caUndo"}};
    return t;
}
const EnumType& richLangOptionType() {
    static const EnumType t{"TRichLangOption",
                            {"rlAutoKeyboard", "rlAutoFont", "rlImeCancelComplete", "rlImeAlwaysSendNotify"}};
    return t;
}
const EnumType& richStreamModeType() {
    static const EnumType t{"TRichStreamMode", {"smSelection", "smPlainRtf", "smNoObjects", "smUnicode"}};
    return t;
}

namespace {

// Lines as the framework's string list takes them from a file: CR, LF and CR LF
// all end a line, and a break at the very end adds no empty line.
std::vector<std::string> splitByteLines(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> out;
    std::string line;
    // Example: bytes "a\n\nb" give "a", "" and "b"; "a\r\nb\r\n" gives "a" and "b".
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = static_cast<char>(bytes[i]);
        if (c != '\r' && c != '\n') {
            line.push_back(c);
            continue;
        }
        out.push_back(std::move(line));
        // A moved-from string is only valid with unspecified contents, so it is emptied before the
        // next line collects.
        line.clear();
        // A CR directly followed by LF ends one line, not two; the LF is skipped here.
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    }
    // Only a non-empty remainder is kept, so an empty file gives no lines and a file of just "\n"
    // gives one empty line.
    if (!line.empty()) out.push_back(std::move(line));
    return out;
}

}  // namespace

TOrbRichEdit::TOrbRichEdit(Component* owner) : WinControl(owner) {
    setBounds(left(), top(), 201, 121);
    setCursor(kCrArrow);
    setColor(kClWindow);
}

void TOrbRichEdit::setFileName(const std::wstring& v) {
    if (v == fileName_) return;
    fileName_ = v;
    // The project's own copy of the text wins over the file while it loads.
    if (loading() && storeText) return;
    readFileIntoLines();
}

void TOrbRichEdit::readFileIntoLines() {
    try {
        // Asking for one byte past the limit lets the size check below tell a file of exactly 16
        // MiB from a larger one, which clears the lines.
        std::optional<std::vector<uint8_t>> bytes = readFileBytes(ExpandMacros(fileName_), kFileLimit + 1);
        if (bytes && bytes->size() <= kFileLimit)
            richLines.lines = splitByteLines(*bytes);
        else
            richLines.lines.clear();
    } catch (const std::exception&) {
        // A read that throws is treated like a missing file: the box ends up empty.
        richLines.lines.clear();
    }
    // The display follows RichLines whether the read succeeded or not.
    showRichLines();
}

void TOrbRichEdit::loaded() {
    WinControl::loaded();
    // Runs after the base class finishes loading, so it shows whatever RichLines holds at that
    // point, from the project or from the file.
    showRichLines();
}

void TOrbRichEdit::showRichLines() {
    std::string source;
    for (const std::string& line : richLines.lines) {
        // Every line, including the last, gets CR LF; ["a","b"] becomes "a\r\nb\r\n".
        source += line;
        source += "\r\n";
    }
    show(std::move(source));
}

void TOrbRichEdit::show(std::string source) {
    shownSource_ = std::move(source);
    // Bumped on every call, even for the same text; being unsigned, it wraps after 2^32 shows.
    ++shownVersion_;
    // The display takes the new text and scrolls to its top.
    repaint();
}

void TOrbRichEdit::loadFile(const std::wstring& path) {
    std::optional<std::vector<uint8_t>> bytes = readFileBytes(path, kFileLimit + 1);
    // A missing or oversized file shows an empty source instead of keeping the previous one.
    if (!bytes || bytes->size() > kFileLimit) return clear();
    show(std::string(bytes->begin(), bytes->end()));
}

void TOrbRichEdit::clear() { show({}); }

void TOrbRichEdit::interact(std::wstring_view verb, const std::wstring& parameter) {
    // Only "open" is handled, with macros expanded here, since `loadFile` expects a finished path.
    if (verb == L"open") loadFile(ExpandMacros(parameter));
}

void TOrbRichEdit::setExBorderStyle(TOrbTextBoxBorderStyle v) {
    if (v == exBorderStyle_) return;
    exBorderStyle_ = v;
    repaint();
}

void TOrbRichEdit::setBorderColor(Color v) {
    if (v == borderColor_) return;
    borderColor_ = v;
    // The colour is only drawn in the flat style, so other styles skip the repaint.
    if (exBorderStyle_ == TOrbTextBoxBorderStyle::atbFlat) repaint();
}

void TOrbRichEdit::setDesignMode(bool v) {
    // There is no early return: every assignment resets the cursor.
    designMode_ = v;
    setCursor(v ? kCrArrow : kCrDefault);
}

const ClassInfo& TOrbRichEdit::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbRichEdit;
        ClassBuilder<C> b("TOrbRichEdit", &WinControl::staticClass());
        b.boolean("StoreText", &C::storeText, true);
        b.object("RichLines", &C::richLines, AnsiStringList::staticClass());
        b.accessor("FileName", PropKind::WideString, &C::fileName, &C::setFileName);
        b.accessor("ExBorderStyle", PropKind::Enum, &C::exBorderStyle, &C::setExBorderStyle,
                   TOrbTextBoxBorderStyle::atbNormal);
        b.withEnum(textBoxBorderStyleType());
        b.accessor("BorderColor", PropKind::Integer, &C::borderColor, &C::setBorderColor, kTextBoxFrameColor);
        b.withIdents(colorIdents());
        b.accessor("DesignMode", PropKind::Bool, &C::designMode, &C::setDesignMode);
        b.wide("IAName", &C::iaName);
        b.field("GroupIndex", PropKind::Integer, &C::groupIndex);
        b.boolean("Locked", &C::locked);
        // The rich-edit component's own, with its declared defaults.
        b.boolean("AdvancedTypography", &C::advancedTypography);
        b.enumeration("Alignment", &C::alignment, alignmentType());
        b.boolean("AutoAdvancedTypography", &C::autoAdvancedTypography, true);
        b.boolean("AutoURLDetect", &C::autoURLDetect, true);
        b.boolean("AutoVerbMenu", &C::autoVerbMenu, true);
        b.boolean("AllowObjects", &C::allowObjects, true);
        b.boolean("AllowInPlace", &C::allowInPlace, true);
        b.integer("BorderWidth", &C::borderWidth);
        b.enumeration("BorderStyle", &C::borderStyle, borderStyleType(), TBorderStyle::bsSingle);
        // All five clipboard commands are enabled by default.
        b.set("ClipboardCommands", &C::clipboardCommands, clipboardCommandType(), 0b11111);
        b.boolean("ForceUndo", &C::forceUndo);
        b.boolean("HideSelection", &C::hideSelection, true);
        b.boolean("HideScrollBars", &C::hideScrollBars, true);
        b.integer("HintColor", &C::hintColor, kClDefault, &colorIdents());
        b.ansi("Title", &C::title);
        b.enumeration("ImeMode", &C::imeMode, imeModeType(), TImeMode::imDontCare);
        b.ansi("ImeName", &C::imeName);
        // Only the second bit is set, which is rlAutoFont in the stored order.
        b.set("LangOptions", &C::langOptions, richLangOptionType(), 0b0010);
        b.integer("MaxLength", &C::maxLength);
        b.boolean("OLEDragDrop", &C::oleDragDrop, true);
        b.boolean("PlainText", &C::plainText);
        publishPopupMenu(b);
        b.boolean("ReadOnly", &C::readOnly);
        b.enumeration("ScrollBars", &C::scrollBars, scrollStyleType(), TScrollStyle::ssBoth);
        b.ansi("SelText", &C::selText);
        b.enumeration("StreamFormat", &C::streamFormat, richStreamFormatType());
        b.set("StreamMode", &C::streamMode, richStreamModeType());
        b.integer("UndoLimit", &C::undoLimit, 100);
        b.boolean("UseFixedPopup", &C::useFixedPopup, true);
        b.boolean("WantTabs", &C::wantTabs);
        b.boolean("WantReturns", &C::wantReturns, true);
        b.boolean("WordSelection", &C::wordSelection, true);
        b.boolean("WordWrap", &C::wordWrap, true);
        b.integer("Zoom", &C::zoom, 100);
        b.boolean("SelectionBar", &C::selectionBar, true);
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

}  // namespace orb
