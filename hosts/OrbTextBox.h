#pragma once
// A read-only multi-line text box on a page. Its background may be a colour,
// a gradient, a tiled picture, see-through or partly see-through, and it has a
// flat border of its own beside the system's. Control-interaction actions find
// it by IAName and load text files into it.
#include <cstdint>
#include <string>

#include "actions/InteractionTarget.h"
#include "core/Control.h"
#include "core/Identifiers.h"
#include "core/Picture.h"
#include "core/StringList.h"
#include "graphics/OrbTypes.h"

namespace orb {

// Shared with the rich-text box.
enum class TOrbTextBoxBorderStyle : int32_t { atbNone, atbNormal, atbFlat };
const EnumType& textBoxBorderStyleType();

// The framework's edit-control vocabulary, in its stored order.
enum class TScrollStyle : int32_t { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class TImeMode : int32_t {
    imDisable,
    imClose,
    imOpen,
    imDontCare,
    imSAlpha,
    imAlpha,
    imHira,
    imSKata,
    imKata,
    imChinese,
    imSHanguel,
    imHanguel
};
const EnumType& scrollStyleType();
const EnumType& imeModeType();

inline constexpr int32_t kCrArrow = -2;  // the framework's arrow cursor
inline constexpr Color kTextBoxFrameColor = 0xFFCF90;

class TOrbTextBox : public WinControl, public InteractionTarget {
public:
    explicit TOrbTextBox(Component* owner);
    ~TOrbTextBox() override;
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    CursorRole cursorRole() const override { return CursorRole::Edit; }

    // Switching to or from the flat frame rebuilds the window's border.
    TOrbTextBoxBorderStyle exBorderStyle() const { return exBorderStyle_; }
    void setExBorderStyle(TOrbTextBoxBorderStyle v) { store(exBorderStyle_, v, true); }
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color v) { store(borderColor_, v, exBorderStyle_ == TOrbTextBoxBorderStyle::atbFlat); }
    TOrbFillStyle fillStyle() const { return fillStyle_; }
    void setFillStyle(TOrbFillStyle v) { store(fillStyle_, v, !transparent_); }
    Color gradBeginColor() const { return gradBeginColor_; }
    void setGradBeginColor(Color v) { store(gradBeginColor_, v, gradientShows()); }
    Color gradEndColor() const { return gradEndColor_; }
    void setGradEndColor(Color v) { store(gradEndColor_, v, gradientShows()); }
    TOrbGradFillStyle gradStyle() const { return gradStyle_; }
    // A style of two equal colours is one flat colour whatever the style.
    void setGradStyle(TOrbGradFillStyle v) {
        store(gradStyle_, v, gradientShows() && gradBeginColor_ != gradEndColor_);
    }
    bool transparent() const { return transparent_; }
    void setTransparent(bool v) { store(transparent_, v, true); }
    int32_t opacity() const { return opacity_; }
    void setOpacity(int32_t v) { store(opacity_, v < 0 ? 0 : v > 100 ? 100 : v, !transparent_); }
    // True keeps only the first line and drops the scroll bars; false undoes nothing.
    bool singleLine() const { return singleLine_; }
    void setSingleLine(bool v);
    bool designMode() const { return designMode_; }
    void setDesignMode(bool v) override { designMode_ = v; }

    // The content as one string, lines joined by CR LF.
    std::wstring text() const;
    void setText(const std::wstring& v);

    // Replaces the text by the file's (path with macros expanded): a byte-order
    // mark picks UTF-16 or UTF-8, else the ANSI code page. The text ends at the
    // first NUL character and after kFileLimit bytes of the file; an unreadable
    // file leaves the text as it was.
    void loadFile(const std::wstring& path);
    void clear() { setText(L""); }
    // "open": the file, macros expanded; a missing file empties the box.
    void interact(std::wstring_view verb, const std::wstring& parameter) override;
    static constexpr size_t kFileLimit = size_t(4) << 20;

    // The tile of afsGlyph.
    Picture glyph;
    WideStringList lines;
    std::wstring iaName;
    // Kept for the authoring tool; the running menu ignores them.
    bool locked = false;
    uint32_t groupIndex = 0;
    std::string onMouseEnterName, onMouseLeaveName;

    // The memo's own settings; the Windows peer applies them to its window.
    TAlignment alignment = TAlignment::taLeftJustify;
    bool hideSelection = true;
    TImeMode imeMode = TImeMode::imDontCare;
    std::string imeName;
    int32_t maxLength = 0;
    bool oemConvert = false;
    TScrollStyle scrollBars = TScrollStyle::ssNone;
    bool wantReturns = true, wantTabs = false, wordWrap = true;

private:
    void repaint() { notify(ControlChange::Repaint); }
    // Stores a changed value; repaints when the change shows in the present look.
    template <class T>
    void store(T& member, T value, bool shows) {
        if (member == value) return;
        member = value;
        if (shows) repaint();
    }
    bool gradientShows() const { return !transparent_ && fillStyle_ == TOrbFillStyle::afsGradient; }

    TOrbTextBoxBorderStyle exBorderStyle_ = TOrbTextBoxBorderStyle::atbNormal;
    Color borderColor_ = kTextBoxFrameColor;
    TOrbFillStyle fillStyle_ = TOrbFillStyle::afsNormal;
    Color gradBeginColor_ = 0x00FFFF, gradEndColor_ = 0x0000FF;
    TOrbGradFillStyle gradStyle_ = TOrbGradFillStyle::agsLinearH;
    bool transparent_ = false;
    int32_t opacity_ = 100;
    bool singleLine_ = false;
    bool designMode_ = false;
};

}  // namespace orb
