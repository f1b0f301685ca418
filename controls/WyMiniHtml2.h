#pragma once
// The mini HTML renderer: a subset of HTML read into one flat list of
// elements (tags, words, spaces, pictures, rules, list markers, input boxes,
// table cells), placed into lines for a width, painted onto any surface, and
// asked which link lies under a point. There is no document tree: formatting
// comes from the stack of open start tags, replayed while the elements are
// laid out, and every visible element keeps the formatting in force where it
// stands. Each table cell is rendered by a renderer of its own.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/HtmlPictures.h"
#include "controls/HtmlSurface.h"
#include "controls/HtmlText.h"

namespace orb {

class TWyMiniHtml2;

// The formatting a visible element keeps; the elements between two changes
// of it share one.
struct HtmlStyle {
    HtmlFont font;
    Color textColor = 0;
    Color background = kClNone;
    SharedText link;
    SharedText align;
    bool highlight = false;
    uint8_t subSup = 0;  // 1 subscript, 2 superscript
    SharedText listType;
    Color listColor = 0;
};

// What the open tags make of the formatting.
struct HtmlStateValues {
    HtmlStyle style;
    int32_t indent = 0;
};

enum class LineEffect { None, Before, After };

class atag {
public:
    atag(TWyMiniHtml2& owner, int32_t code) : owner_(owner), code_(code) {}
    virtual ~atag() = default;
    atag(const atag&) = delete;
    atag& operator=(const atag&) = delete;

    virtual void ReadAttributes(const HtmlAttributes&) {}
    virtual void PaintElement(HtmlPainter&) {}
    // Sizes the element; tags open or close formatting here.
    virtual void MeasureElement() {}
    virtual void ApplyToState(HtmlStateValues&) const {}
    virtual bool HitTest(int32_t, int32_t) const { return false; }

    // A visible element (aVisTag and its descendants).
    virtual bool visibleClass() const { return false; }
    // Whether the tag starts a new line before it or ends the line after it.
    LineEffect lineEffect() const;
    // The tag table's code; negative for end tags, kTagNone for words and spaces.
    int32_t code() const { return code_; }
    TWyMiniHtml2& owner() const { return owner_; }

    int32_t X = 0, Y = 0, Width = 0, Height = 0, Line = 0, LineHeight = 0;

private:
    TWyMiniHtml2& owner_;
    int32_t code_;
};

// A tag that shows nothing: formatting, line breaks, rows and the ends of cells and tables.
class aInVisTag : public atag {
public:
    using atag::atag;
    void ReadAttributes(const HtmlAttributes& attributes) override { attributes_ = attributes; }
    void PaintElement(HtmlPainter& painter) override;
    void MeasureElement() override;
    void ApplyToState(HtmlStateValues& values) const override;
    const HtmlAttributes& attributes() const { return attributes_; }

    // A p or div start tag with a background: the rows of its elements.
    int32_t spanTop = 0, spanBottom = 0;
    bool spanHasElements = false;

private:
    HtmlAttributes attributes_;
};

class aVisTag : public atag {
public:
    using atag::atag;
    bool visibleClass() const override { return true; }
    bool HitTest(int32_t x, int32_t y) const override;
    void SetHighlighted() { Highlighted = true; }
    void ClearHighlighted() { Highlighted = false; }
    const HtmlStyle& style() const;

    bool Visible = true;
    bool Highlighted = false;

protected:
    // Keeps the formatting in force now.
    void capture();
    std::shared_ptr<const HtmlStyle> style_;
};

class aText : public aVisTag {
public:
    aText(TWyMiniHtml2& owner, std::wstring word) : aVisTag(owner, kTagNone), word_(std::move(word)) {}
    void MeasureElement() override;
    void PaintElement(HtmlPainter& painter) override;
    const std::wstring& word() const { return word_; }

protected:
    void paintAs(HtmlPainter& painter, std::wstring_view text, int32_t subscriptShift);

private:
    std::wstring word_;
    bool shrunk_ = false;
};

class aSpace : public aText {
public:
    explicit aSpace(TWyMiniHtml2& owner) : aText(owner, L" ") {}
    void MeasureElement() override;
    void PaintElement(HtmlPainter& painter) override;
};

class aPicture : public aVisTag {
public:
    using aVisTag::aVisTag;
    void ReadAttributes(const HtmlAttributes& attributes) override { attributes_ = attributes; }
    void MeasureElement() override;
    void PaintElement(HtmlPainter& painter) override;
    const HtmlPicture* picture() const { return picture_.get(); }

private:
    HtmlAttributes attributes_;
    std::shared_ptr<const HtmlPicture> picture_;
};

class aHorizontalRule : public aVisTag {
public:
    using aVisTag::aVisTag;
    void ReadAttributes(const HtmlAttributes& attributes) override;
    void MeasureElement() override;
    void PaintElement(HtmlPainter& painter) override;

    int32_t ruleWidth = 0, thickness = 2;
    Color color = 0;
    bool solid = true;
};

class aLISTag : public aVisTag {
public:
    using aVisTag::aVisTag;
    void MeasureElement() override;
    void PaintElement(HtmlPainter& painter) override;
    void ApplyToState(HtmlStateValues& values) const override { values.indent += 24; }
    int32_t number = 0;
};

class aFormElement : public aVisTag {
public:
    using aVisTag::aVisTag;
    void ReadAttributes(const HtmlAttributes& attributes) override;
    void MeasureElement() override;
    void PaintElement(HtmlPainter& painter) override;

    std::wstring name, type, value;
    bool checked = false;
};

class aUserDefined : public aVisTag {
public:
    using aVisTag::aVisTag;
    void MeasureElement() override { capture(); }
};

class aTDSTag : public aVisTag {
public:
    using aVisTag::aVisTag;
    void ReadAttributes(const HtmlAttributes& attributes) override;
    void PaintElement(HtmlPainter& painter) override;

    Color background = kClNone;
    int32_t borderWidth = 1;
    Color borderColor = 0;
    std::wstring cellText;
    int32_t contentHeight = 0;
    int32_t column = 0, row = 0;
    int32_t renderer = -1;  // index of the cell's renderer; -1 none yet
    bool widthGiven = false;
    std::wstring widthText;
};

class aTHSTag : public aTDSTag {
public:
    using aTDSTag::aTDSTag;
};

class aTableSTag : public aInVisTag {
public:
    using aInVisTag::aInVisTag;
    void MeasureElement() override;
    size_t start = 0;          // its own index while the list is laid out
    size_t end = 0;            // index of the matching end tag, or the list's size
    int32_t leadingCells = 0;  // cells before the first row
};

class aTRSTag : public aInVisTag {
public:
    using aInVisTag::aInVisTag;
    int32_t cellCount = 0, rowIndex = 0;
};

// Which tags are open, and the formatting they give.
class TCurrentState {
public:
    // Deep nesting is cut here: tags opened beyond it have no effect.
    static constexpr size_t kMaxOpenTags = 256;

    void reset();
    const HtmlStateValues& values() const { return open_.empty() ? base_ : open_.back().values; }
    int32_t indent() const { return values().indent; }
    // The formatting now, shared until it changes.
    std::shared_ptr<const HtmlStyle> capture();
    void PushTag(const atag& tag);
    // Closes the most recently opened tag of the end tag's kind, if any.
    void PopTag(int32_t endCode);

private:
    struct Level {
        const atag* tag;
        int32_t kind;
        HtmlStateValues values;
        bool listSet;  // a ul or ol is open at or below this level
    };
    void changed() { captured_.reset(); }
    Level levelOver(const atag& tag, const Level* below) const;

    HtmlStateValues base_;
    std::vector<Level> open_;
    // List tags set these and closing tags leave them: they keep what the last list tag gave.
    SharedText listType_;
    Color listColor_ = 0;
    std::shared_ptr<const HtmlStyle> captured_;
};

class TWyMiniHtml2 {
public:
    // Tables inside cells inside tables...: deeper ones stay empty.
    static constexpr int kMaxCellDepth = 8;

    explicit TWyMiniHtml2(HtmlMeasurer& measurer);
    ~TWyMiniHtml2();
    TWyMiniHtml2(const TWyMiniHtml2&) = delete;
    TWyMiniHtml2& operator=(const TWyMiniHtml2&) = delete;

    int32_t Width = 0, Height = 0;
    std::wstring BasePath;
    uint8_t EnabledCategories = kHtmlDefaultCategories;

    // Replaces everything by the markup of the lines (each followed by CR LF), laid out at Width.
    void LoadHtml(const std::vector<std::wstring>& lines);
    void loadText(std::wstring_view text);
    // Paints every element in list order; no layout happens here.
    void PaintElements(HtmlPainter& painter);
    bool IsLinkAt(int32_t x, int32_t y) const;
    std::wstring LinkAt(int32_t x, int32_t y) const;
    // Reaches every cell renderer too.
    void SetColors(Color link, Color highlightBack, Color highlightText);

    Color linkColor() const { return linkColor_; }
    Color highlightBackColor() const { return highlightBack_; }
    Color highlightTextColor() const { return highlightText_; }
    int32_t widestLineEnd() const { return widest_; }
    int32_t contentBottom() const { return bottom_; }

    const std::vector<std::unique_ptr<atag>>& Elements() const { return elements_; }
    TWyMiniHtml2* cellRenderer(int32_t index) const;
    TCurrentState& State() { return state_; }
    HtmlMeasurer& measurer() const { return measurer_; }
    // A picture file the markup names, or none.
    std::shared_ptr<const HtmlPicture> pictureFor(std::wstring_view src);

private:
    friend class aTableSTag;
    friend class MarkupReader;
    void clear();
    void append(std::unique_ptr<atag> element) { elements_.push_back(std::move(element)); }
    void pairTags();
    void LayoutElements();
    void newLine(const atag& causer);
    void finishLine(const atag& causer);
    void alignLine(const atag& causer, const std::vector<atag*>& items);
    void layoutTable(aTableSTag& table);
    void loadCell(aTDSTag& cell, int32_t width);
    void spanBackgrounds();
    // The visible element a point hits, looked for inside cells too.
    const atag* elementAt(int32_t x, int32_t y) const;

    HtmlMeasurer& measurer_;
    std::vector<std::unique_ptr<atag>> elements_;
    std::vector<std::unique_ptr<TWyMiniHtml2>> cells_;
    std::shared_ptr<HtmlPictureStore> pictures_;
    TCurrentState state_;
    int depth_ = 0;
    Color linkColor_ = 0x00FF0000, highlightBack_ = 0x00FF0000, highlightText_ = 0x00FFFFFF;
    int32_t widest_ = 0, bottom_ = 0;

    // Layout in progress.
    struct Cursor {
        int32_t x = 5, y = 5, lineHeight = 0, line = 0, lineStart = 5;
        std::vector<atag*> items;  // the current line's elements
    } at_;
};

}  // namespace orb
