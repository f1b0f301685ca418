/*
 * Sets up the text box's stored enumerations, default look and repaint hooks, and moves text
 * between the line list, one CR LF string and files. setText, loadFile, clear and interact all end
 * in setText, so each change reaches the peer as a caption notice. staticClass publishes the
 * properties once, and every default it gives matches the member's own initial value.
 */
#include "hosts/OrbTextBox.h"

#include "actions/OrbMacros.h"
#include "core/FileBytes.h"
#include "core/Text.h"

namespace orb {

const EnumType& textBoxBorderStyleType() {
    static const EnumType t{"TOrbTextBoxBorderStyle", {"atbNone", "atbNormal", "atbFlat"}};
    return t;
}
const EnumType& scrollStyleType() {
    static const EnumType t{"TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}};
    return t;
}
// The twelve names follow TImeMode's declaration order one for one.
const EnumType& imeModeType() {
    static const EnumType t{"TImeMode",
                            {"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira", "imSKata",
                             "imKata", "imChinese", "imSHanguel", "imHanguel"}};
    return t;
}

// Starts at 201 by 121 wherever the box stands. The picture hook repaints only while the tile is
// what shows: not transparent and filled with afsGlyph. Any change to the lines repaints at once.
TOrbTextBox::TOrbTextBox(Component* owner) : WinControl(owner) {
    setBounds(left(), top(), 201, 121);
    setCursor(kCrArrow);
    setColor(kClWindow);
    font().name = "Arial";
    font().setSize(8);
    parentFont = false;
    glyph.onChange = [this] {
        if (!transparent_ && fillStyle_ == TOrbFillStyle::afsGlyph) repaint();
    };
    lines.onChange = [this] { repaint(); };
}

// Both hooks hold this box's pointer. Emptying them means a change notice raised while the members
// are torn down calls nothing.
TOrbTextBox::~TOrbTextBox() {
    glyph.onChange = nullptr;
    lines.onChange = nullptr;
}

// The flag is stored even when it is unchanged. True keeps only the first of, say, three lines,
// forces ssNone and repaints every time. False returns at once, so the dropped lines and scroll
// bars stay as they are.
void TOrbTextBox::setSingleLine(bool v) {
    singleLine_ = v;
    if (!v) return;
    if (lines.lines.size() > 1) lines.lines.resize(1);
    scrollBars = TScrollStyle::ssNone;
    repaint();
}

// Breaks go only between lines: {"a", "b"} gives "a\r\nb", and an empty list gives an empty
// string.
std::wstring TOrbTextBox::text() const {
    std::wstring t;
    for (size_t i = 0; i < lines.lines.size(); ++i) {
        if (i) t += L"\r\n";
        t += lines.lines[i];
    }
    return t;
}

void TOrbTextBox::setText(const std::wstring& v) {
    lines.setText(v);
    notify(ControlChange::Caption);
}

// At most kFileLimit bytes (4 << 20 = 4,194,304) are read. A failed read returns before the text
// is touched.
void TOrbTextBox::loadFile(const std::wstring& path) {
    std::optional<std::vector<uint8_t>> bytes = readFileBytes(path, kFileLimit);
    if (!bytes) return;
    std::wstring text = markedText(*bytes);
    // The box's window ends its text at a NUL: a binary file shows what comes before the first.
    if (size_t nul = text.find(L'\0'); nul != std::wstring::npos) text.resize(nul);
    setText(text);
}

// Other verbs are ignored. A path that is readable here but then fails in loadFile keeps the old
// text instead of clearing it.
void TOrbTextBox::interact(std::wstring_view verb, const std::wstring& parameter) {
    if (verb != L"open") return;
    const std::wstring path = ExpandMacros(parameter);
    if (fileReadable(path))
        loadFile(path);
    else
        clear();
}

const ClassInfo& TOrbTextBox::staticClass() {
    static const ClassInfo info = [] {
        using C = TOrbTextBox;
        ClassBuilder<C> b("TOrbTextBox", &WinControl::staticClass());
        b.accessor("ExBorderStyle", PropKind::Enum, &C::exBorderStyle, &C::setExBorderStyle,
                   TOrbTextBoxBorderStyle::atbNormal);
        b.withEnum(textBoxBorderStyleType());
        b.accessor("BorderColor", PropKind::Integer, &C::borderColor, &C::setBorderColor, kTextBoxFrameColor);
        b.withIdents(colorIdents());
        b.accessor("FillStyle", PropKind::Enum, &C::fillStyle, &C::setFillStyle);
        b.withEnum(fillStyleType());
        b.accessor("GradBeginColor", PropKind::Integer, &C::gradBeginColor, &C::setGradBeginColor, 0x00FFFF);
        b.withIdents(colorIdents());
        b.accessor("GradEndColor", PropKind::Integer, &C::gradEndColor, &C::setGradEndColor, 0x0000FF);
        b.withIdents(colorIdents());
        b.accessor("GradStyle", PropKind::Enum, &C::gradStyle, &C::setGradStyle);
        b.withEnum(gradFillStyleType());
        b.object("Glyph", &C::glyph, Picture::staticClass());
        b.accessor("Transparent", PropKind::Bool, &C::transparent, &C::setTransparent);
        b.accessor("Opacity", PropKind::Integer, &C::opacity, &C::setOpacity, 100);
        b.accessor("SingleLine", PropKind::Bool, &C::singleLine, &C::setSingleLine);
        b.accessor("DesignMode", PropKind::Bool, &C::designMode, &C::setDesignMode);
        b.wide("IAName", &C::iaName);
        b.boolean("Locked", &C::locked);
        b.field("GroupIndex", PropKind::Integer, &C::groupIndex);
        b.event("OnMouseEnter", &C::onMouseEnterName);
        b.event("OnMouseLeave", &C::onMouseLeaveName);
        // The memo's own.
        b.enumeration("Alignment", &C::alignment, alignmentType());
        b.boolean("HideSelection", &C::hideSelection, true);
        b.enumeration("ImeMode", &C::imeMode, imeModeType(), TImeMode::imDontCare);
        b.ansi("ImeName", &C::imeName);
        b.object("Lines", &C::lines, WideStringList::staticClass());
        // Text and Lines both reach the same line list: Lines as a string-list object, Text
        // through text and setText.
        b.accessor("Text", PropKind::WideString, &C::text, &C::setText);
        b.integer("MaxLength", &C::maxLength);
        b.boolean("OEMConvert", &C::oemConvert);
        publishPopupMenu(b);
        b.enumeration("ScrollBars", &C::scrollBars, scrollStyleType());
        b.boolean("WantReturns", &C::wantReturns, true);
        b.boolean("WantTabs", &C::wantTabs);
        b.boolean("WordWrap", &C::wordWrap, true);
        b.factory([](Component* owner) -> std::unique_ptr<Component> { return std::make_unique<C>(owner); });
        return b.build();
    }();
    return info;
}

}  // namespace orb
