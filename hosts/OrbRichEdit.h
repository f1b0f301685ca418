#pragma once
// A read-only rich-text (RTF) box on a page whose web links are live. Its text
// is kept in the project or read from a file when the project loads, and
// control-interaction actions find it by IAName and load other files into it.
#include <cstdint>
#include <string>

#include "actions/InteractionTarget.h"
#include "core/Control.h"
#include "core/StringList.h"
#include "hosts/OrbTextBox.h"

namespace orb {

// The rich-edit component's own vocabulary, in its stored order.
enum class TBorderStyle : int32_t { bsNone, bsSingle };
enum class TRichStreamFormat : int32_t { sfDefault, sfRichText, sfPlainText };
const EnumType& borderStyleType();
const EnumType& richStreamFormatType();
const EnumType& clipboardCommandType();  // caCopy, caCut, caPaste, caClear, caUndo
const EnumType& richLangOptionType();    // rlAutoKeyboard, rlAutoFont, rlImeCancelComplete, rlImeAlwaysSendNotify
const EnumType& richStreamModeType();    // smSelection, smPlainRtf, smNoObjects, smUnicode

class TOrbRichEdit : public WinControl, public InteractionTarget {
public:
    explicit TOrbRichEdit(Component* owner);
    const ClassInfo& classInfo() const override { return staticClass(); }
    static const ClassInfo& staticClass();

    CursorRole cursorRole() const override { return CursorRole::RichText; }

    // A new name reads that file (macros expanded) into RichLines, unless the
    // project is loading text it keeps itself. A missing or unreadable file
    // leaves the box empty.
    const std::wstring& fileName() const { return fileName_; }
    void setFileName(const std::wstring& v);
    TOrbTextBoxBorderStyle exBorderStyle() const { return exBorderStyle_; }
    void setExBorderStyle(TOrbTextBoxBorderStyle v);
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color v);
    // The authoring view shows the arrow over the text; the running menu the link-aware default.
    bool designMode() const { return designMode_; }
    void setDesignMode(bool v) override;
    void loaded() override;

    // What the display shows: the RTF or plain source. RichLines, until an
    // action loads another file into the display alone.
    const std::string& shownSource() const { return shownSource_; }
    // Counts the sources shown, so the display knows when to take a new one.
    uint32_t shownVersion() const { return shownVersion_; }
    // Shows the file (macros already expanded) without touching FileName or
    // RichLines; a missing file, or one beyond the size the box takes, empties it.
    void loadFile(const std::wstring& path);
    void clear();
    // "open": the file, macros expanded.
    void interact(std::wstring_view verb, const std::wstring& parameter) override;
    // Files larger than this are not shown: rich text cut short is no document.
    static constexpr size_t kFileLimit = size_t(16) << 20;

    bool storeText = true;
    // The RTF (or plain) source as 8-bit lines.
    AnsiStringList richLines;
    std::wstring iaName;
    // Kept for the authoring tool; the running menu ignores them.
    bool locked = false;
    uint32_t groupIndex = 0;

    // The rich-edit component's own settings; the Windows peer applies them.
    bool advancedTypography = false, autoAdvancedTypography = true;
    TAlignment alignment = TAlignment::taLeftJustify;
    bool autoURLDetect = true;
    // Embedded objects are shown but neither activated in place nor offered verbs.
    bool autoVerbMenu = false, allowObjects = true, allowInPlace = false;
    int32_t borderWidth = 0;
    TBorderStyle borderStyle = TBorderStyle::bsSingle;
    uint32_t clipboardCommands = 0b11111;
    bool forceUndo = false;
    bool hideSelection = true, hideScrollBars = true;
    Color hintColor = kClDefault;
    std::string title;
    TImeMode imeMode = TImeMode::imDontCare;
    std::string imeName;
    uint32_t langOptions = 0b0010;  // rlAutoFont
    int32_t maxLength = 0;
    bool oleDragDrop = true;
    bool plainText = false;
    bool readOnly = true;
    TScrollStyle scrollBars = TScrollStyle::ssBoth;
    std::string selText;
    TRichStreamFormat streamFormat = TRichStreamFormat::sfDefault;
    uint32_t streamMode = 0;
    int32_t undoLimit = 100;
    bool useFixedPopup = true;
    bool wantTabs = false, wantReturns = true;
    bool wordSelection = true, wordWrap = true;
    int32_t zoom = 100;
    bool selectionBar = true;

private:
    void repaint() { notify(ControlChange::Repaint); }
    void readFileIntoLines();
    void showRichLines();
    void show(std::string source);

    std::wstring fileName_;
    std::string shownSource_;
    uint32_t shownVersion_ = 0;
    TOrbTextBoxBorderStyle exBorderStyle_ = TOrbTextBoxBorderStyle::atbNormal;
    Color borderColor_ = kTextBoxFrameColor;
    bool designMode_ = false;
};

}  // namespace orb
