/*
 * Reads a small HTML-like markup into a flat list of elements, lays them out in lines and tables,
 * paints them and answers which element or link lies under a point. loadText runs in a fixed
 * order. First MarkupReader turns the text into words, spaces and tag elements. Then pairTags
 * links tables, rows and ordered list items. Then LayoutElements measures each element in list
 * order; this pushes and pops TCurrentState, so every element captures the style in force at its
 * place before it is wrapped, aligned and placed. Each table cell's markup is kept as text and
 * laid out by a child renderer one level deeper that shares the picture store and colours, and
 * painting and hit tests descend into those children.
 */
#include "controls/WyMiniHtml2.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace orb {

namespace {

constexpr size_t npos = std::wstring_view::npos;

// End tags close the most recent open tag of their kind: blockquote and indent
// are one kind, and so are p and div, and selection and hi.
int32_t kindOf(int32_t code) {
    // End tags carry negative codes, so the kind drops the sign before mapping synonyms.
    code = std::abs(code);
    switch (code) {
        case kTagIndent: return kTagBlockquote;
        case kTagDiv: return kTagP;
        case kTagHi: return kTagSelection;
        default: return code;
    }
}

bool isCell(const atag& e) { return e.code() == kTagTd || e.code() == kTagTh; }
bool isParagraph(int32_t code) { return std::abs(code) == kTagP || std::abs(code) == kTagDiv; }

HtmlFont reduced(HtmlFont font) {
    // Sub- and superscript text uses two thirds of the height, with integer division: 12 gives 8
    // and -12 gives -8.
    font.height = font.height * 2 / 3;
    return font;
}

const HtmlStyle& defaultStyle() {
    // Elements that never captured a style read this default.
    static const HtmlStyle style;
    return style;
}

// Input boxes take no formatting: black 8-point Tahoma.
const HtmlFont& inputFont() {
    static const HtmlFont font;
    return font;
}

bool equalsText(const SharedText& text, std::wstring_view value) { return textOf(text) == value; }

// A pattern's next position at or after a point that only moves forward:
// cells ask again and again, and each stretch of the text is scanned once.
class NextPattern {
public:
    NextPattern(std::wstring_view text, std::wstring_view pattern) : text_(text), pattern_(pattern) {}
    size_t from(size_t pos) {
        // A cached hit at or after pos is still right, because the earlier search started no later
        // than pos and found nothing before the hit. A cached miss stays a miss for every later
        // pos. Only a hit that has been left behind triggers a new search.
        if (!known_ || (at_ != npos && at_ < pos)) {
            at_ = text_.find(pattern_, pos);
            known_ = true;
        }
        return at_;
    }

private:
    std::wstring_view text_, pattern_;
    size_t at_ = npos;
    bool known_ = false;
};

}  // namespace

// Reads markup into the renderer's element list.
class MarkupReader {
public:
    MarkupReader(TWyMiniHtml2& renderer, std::wstring_view text)
        : r_(renderer),
          text_(text),
          tdEnd_(text, L"</td>"),
          tdStart_(text, L"<td>"),
          thEnd_(text, L"</th>"),
          thStart_(text, L"<th>") {}

    void read() {
        const size_t n = text_.size();
        while (pos_ < n) {
            // Text runs up to the next '<' and the tag runs to the '>' after it. For example,
            // "ab<b>c" gives run "ab" and tag "b", and reading resumes at "c".
            const size_t l = text_.find(L'<', pos_);
            const size_t r = text_.find(L'>', pos_);
            std::wstring_view run, tag;
            if (l != npos && r != npos && r > l) {
                run = text_.substr(pos_, l - pos_);
                tag = text_.substr(l + 1, r - l - 1);
                pos_ = r + 1;
            } else {
                // A ">" before the next "<" makes all the rest plain text.
                run = text_.substr(pos_);
                pos_ = n;
            }
            addRun(run);
            // An empty "<>" adds nothing.
            if (!tag.empty()) addTag(tag);
        }
    }

private:
    void addRun(std::wstring_view run) {
        if (run.empty()) return;
        // Entities are replaced and lines joined before the run is split, and each word or space
        // becomes its own element so that layout can wrap between them.
        const std::wstring text = joinRunLines(replaceEntities(run));
        splitRun(text, [this](std::wstring_view piece, bool space) {
            if (space)
                r_.append(std::make_unique<aSpace>(r_));
            else
                r_.append(std::make_unique<aText>(r_, std::wstring(piece)));
        });
    }

    void addTag(std::wstring_view tag) {
        // inserted owns the text that tag views in later rounds, so it has to outlive each round.
        std::wstring inserted;
        // A dynamic tag shows its id as "<id>": the markup it puts in front of
        // the rest is read here, the font tag at once and the remainder as the
        // run and tag it makes. An id that itself holds a dynamic tag repeats
        // this with a shorter id each time.
        for (int round = 0; round < 8; ++round) {
            const size_t space = tag.find(L' ');
            const std::wstring_view name = tag.substr(0, space);
            // A tag that starts with a space has an empty name and is dropped together with its
            // attributes.
            if (name.empty()) return;
            const HtmlAttributes attributes =
                readAttributeList(space == npos ? std::wstring_view() : tag.substr(space));
            const int32_t code = htmlTagCode(name, r_.EnabledCategories);
            atag* made = make(code, attributes);
            // Tags for which make returns null are dropped entirely; a cell or dynamic tag goes on
            // only once an element has been made.
            if (!made) return;
            // The cell's markup up to its end tag is cut out of the text here, so this reader
            // skips it and the cell's own renderer reads it later.
            if (code == kTagTd || code == kTagTh) takeCellText(static_cast<aTDSTag&>(*made), code == kTagTd);
            if (std::abs(code) != kTagDynamic) return;
            // The inserted font tag fixes how the id looks. Its matching "</font" is left at the
            // end of rest, so the next round reads it as a tag and closes the font.
            make(kTagFont, readAttributeList(L" name=\"Tahoma\" size=\"8\" color=\"#000000\""));
            std::wstring rest = L"&lt;" + attributes.value(L"id") + L"&gt;</font";
            // The first '<' is the one in "</font" unless the id holds one. For example, id 7
            // gives run "&lt;7&gt;" and next tag "/font", which is not dynamic and ends the loop.
            const size_t open = rest.find(L'<');
            addRun(std::wstring_view(rest).substr(0, open));
            inserted = rest.substr(open + 1);
            tag = inserted;
        }
    }

    atag* make(int32_t code, const HtmlAttributes& attributes) {
        std::unique_ptr<atag> e;
        // Document-level tags and the end tags of elements that have no end make no element. Every
        // other code, end tags included, becomes an invisible tag that pushes or pops style when
        // it is measured.
        switch (code) {
            case kTagNone:
            case kTagHtml:
            case -kTagHtml:
            case kTagHead:
            case -kTagHead:
            case kTagScript:
            case -kTagScript:
            case kTagTitle:
            case -kTagTitle:
            case -kTagImg:
            case -kTagHr:
            case -kTagInput:
            case -kTagUser: return nullptr;
            case kTagImg: e = std::make_unique<aPicture>(r_, code); break;
            case kTagHr: e = std::make_unique<aHorizontalRule>(r_, code); break;
            case kTagInput: e = std::make_unique<aFormElement>(r_, code); break;
            case kTagUser: e = std::make_unique<aUserDefined>(r_, code); break;
            case kTagLi: e = std::make_unique<aLISTag>(r_, code); break;
            case kTagTd: e = std::make_unique<aTDSTag>(r_, code); break;
            case kTagTh: e = std::make_unique<aTHSTag>(r_, code); break;
            case kTagTable: e = std::make_unique<aTableSTag>(r_, code); break;
            case kTagTr: e = std::make_unique<aTRSTag>(r_, code); break;
            default: e = std::make_unique<aInVisTag>(r_, code); break;
        }
        // Attributes are read before the element joins the list. The returned pointer lets addTag
        // fill in the cell text of the element the renderer now holds.
        e->ReadAttributes(attributes);
        atag* made = e.get();
        r_.append(std::move(e));
        return made;
    }

    // The cell's markup up to its end marker; nested cells of the same kind
    // (written exactly "<td>") carry their end markers along.
    void takeCellText(aTDSTag& cell, bool td) {
        NextPattern& endMarker = td ? tdEnd_ : thEnd_;
        NextPattern& startMarker = td ? tdStart_ : thStart_;
        // With no end marker at all, the cell keeps no text and reading simply goes on after the
        // start tag.
        size_t end = endMarker.from(pos_);
        if (end == npos) return;
        std::wstring text;
        size_t from = pos_;
        for (;;) {
            // Each start marker found after the last end marker used and before the next one
            // pushes the cell's end one marker further. For example, after "<td>" in
            // "a<td>b</td>c</td>" the text becomes "a<td>b</td>c" and reading resumes at the
            // second "</td>".
            const size_t nested = startMarker.from(from);
            if (nested == npos || nested >= end) break;
            // 5 is the length of both "</td>" and "</th>", so the nested end marker stays in the
            // cell's text.
            text.append(text_.substr(from, end + 5 - from));
            from = end + 5;
            end = endMarker.from(from);
            // If the end markers run out, everything gathered so far is the cell and reading
            // resumes after the last end marker used.
            if (end == npos) {
                cell.cellText = std::move(text);
                pos_ = from;
                return;
            }
        }
        text.append(text_.substr(from, end - from));
        cell.cellText = std::move(text);
        // pos_ stops on the end marker, so the reader next meets it as an ordinary end tag.
        pos_ = end;
    }

    TWyMiniHtml2& r_;
    std::wstring_view text_;
    size_t pos_ = 0;
    NextPattern tdEnd_, tdStart_, thEnd_, thStart_;
};

// ---------------------------------------------------------------- elements

LineEffect atag::lineEffect() const {
    // Before breaks the line ahead of the element and After breaks it once the element is placed.
    // Block openers start a line; their closers, br, list openers and li closers end one.
    switch (code_) {
        case kTagBlockquote:
        case kTagIndent:
        case kTagP:
        case kTagDiv:
        case kTagForm:
        case kTagTable: return LineEffect::Before;
        case -kTagBlockquote:
        case -kTagIndent:
        case -kTagP:
        case -kTagDiv:
        case kTagBr:
        case -kTagBr:
        case kTagUl:
        case kTagOl:
        case -kTagLi:
        case -kTagForm:
        case -kTagTable: return LineEffect::After;
        default: return LineEffect::None;
    }
}

void aInVisTag::MeasureElement() {
    // Opening formatting tags push a level, and their end tags pop the most recent level of the
    // same kind. li opens through aLISTag but closes here. Because measuring runs in list order,
    // this keeps the state in step with the markup.
    switch (code()) {
        case kTagBody:
        case kTagFont:
        case kTagBlockquote:
        case kTagIndent:
        case kTagP:
        case kTagDiv:
        case kTagU:
        case kTagB:
        case kTagS:
        case kTagI:
        case kTagA:
        case kTagUl:
        case kTagOl:
        case kTagSub:
        case kTagSup:
        case kTagSelection:
        case kTagHi:
        case kTagForm: owner().State().PushTag(*this); break;
        case -kTagBody:
        case -kTagFont:
        case -kTagBlockquote:
        case -kTagIndent:
        case -kTagP:
        case -kTagDiv:
        case -kTagU:
        case -kTagB:
        case -kTagS:
        case -kTagI:
        case -kTagA:
        case -kTagUl:
        case -kTagOl:
        case -kTagLi:
        case -kTagSub:
        case -kTagSup:
        case -kTagSelection:
        case -kTagHi:
        case -kTagForm: owner().State().PopTag(code()); break;
        default: break;
    }
}

void aInVisTag::ApplyToState(HtmlStateValues& v) const {
    const HtmlAttributes& a = attributes_;
    HtmlStyle& s = v.style;
    // Each case edits only the copy of values that levelOver hands in, so a level's effect is gone
    // once the levels are rebuilt without it.
    switch (code()) {
        case kTagBody:
            // Its link colours are read by nothing that paints.
            if (const std::wstring* text = a.find(L"text")) s.textColor = ParseHtmlColor(*text);
            if (const std::wstring* back = a.find(L"bgcolor")) s.background = ParseHtmlColor(*back);
            break;
        case kTagFont: {
            if (const std::wstring* color = a.find(L"color")) s.textColor = ParseHtmlColor(*color);
            const std::wstring* face = a.find(L"name");
            if (!face) face = a.find(L"face");
            if (face) {
                HtmlMeasurer& m = owner().measurer();
                s.font.face = ResolveFontFace(*face, [&m](std::wstring_view f) { return m.fontInstalled(f); });
            }
            if (const std::wstring* size = a.find(L"size"))
                s.font.height = htmlFontHeightForPoints(htmlFontSize(*size));
            break;
        }
        case kTagBlockquote:
        // Nested blockquotes add up, because each level starts from the values below it.
        case kTagIndent: v.indent += 24; break;
        case kTagP:
        case kTagDiv:
            if (const std::wstring* back = a.find(L"bgcolor")) s.background = ParseHtmlColor(*back);
            if (a.has(L"align")) s.align = a.shared(L"align");
            break;
        case kTagU: s.font.style |= kHtmlUnderline; break;
        case kTagB: s.font.style |= kHtmlBold; break;
        case kTagS: s.font.style |= kHtmlStrikeOut; break;
        case kTagI: s.font.style |= kHtmlItalic; break;
        case kTagA: s.link = a.shared(L"href"); break;
        case kTagUl:
        case kTagOl: {
            static const SharedText kNumber = std::make_shared<const std::wstring>(L"number");
            // An ordered list always numbers its items; an unordered one takes its type attribute.
            // A list without a color attribute marks its items in colour 0.
            s.listType = code() == kTagOl ? kNumber : a.shared(L"type");
            const std::wstring* color = a.find(L"color");
            s.listColor = color ? ParseHtmlColor(*color) : 0;
            break;
        }
        // 1 marks subscript and 2 marks superscript; paintAs moves the word according to this
        // value.
        case kTagSub: s.subSup = 1; break;
        case kTagSup: s.subSup = 2; break;
        case kTagSelection:
        case kTagHi: s.highlight = true; break;
        default: break;
    }
}

void aInVisTag::PaintElement(HtmlPainter& painter) {
    const TWyMiniHtml2& r = owner();
    // The body fills the whole renderer. A p or div fills only the full-width band between the top
    // and bottom of what it holds, as found by spanBackgrounds, and paints nothing when it holds
    // nothing.
    if (code() == kTagBody) {
        if (const std::wstring* back = attributes_.find(L"bgcolor"))
            painter.fillRect(IntRect{0, 0, r.Width, r.Height}, ParseHtmlColor(*back));
    } else if (code() == kTagP || code() == kTagDiv) {
        const std::wstring* back = attributes_.find(L"bgcolor");
        if (back && spanHasElements) painter.fillRect(IntRect{0, spanTop, r.Width, spanBottom}, ParseHtmlColor(*back));
    }
}

const HtmlStyle& aVisTag::style() const { return style_ ? *style_ : defaultStyle(); }

void aVisTag::capture() {
    // The style is a shared snapshot of the state at the moment of measuring; Highlighted copies
    // its flag so painting can read it directly.
    style_ = owner().State().capture();
    Highlighted = style_->highlight;
}

bool aVisTag::HitTest(int32_t x, int32_t y) const {
    // Elements stand on their line's bottom, so the hit area runs from the line's top (Y + Height
    // - LineHeight) to its bottom, both included. For example, Y=10, Height=12 and LineHeight=20
    // accept y from 2 to 22.
    if (Width <= 0 || Height <= 0) return false;
    return X <= x && x <= X + Width && Y + Height - LineHeight <= y && y <= Y + Height;
}

void aText::MeasureElement() {
    capture();
    const HtmlStyle& s = style();
    HtmlMeasurer& m = owner().measurer();
    // The height always comes from the full font, so a sub- or superscript word keeps the line as
    // tall as normal text; only its width shrinks.
    const TextExtent full = m.textExtent(s.font, word_);
    Height = clampExtent(full.height);
    Width = clampExtent(s.subSup ? m.textExtent(reduced(s.font), word_).width : full.width);
}

void aText::PaintElement(HtmlPainter& painter) { paintAs(painter, word_, 6); }

void aText::paintAs(HtmlPainter& painter, std::wstring_view text, int32_t subscriptShift) {
    if (!Visible) return;
    const HtmlStyle& s = style();
    HtmlFont font = s.subSup ? reduced(s.font) : s.font;
    if (s.subSup && !shrunk_) {
        // Once: the smaller word keeps this place for later paintings and hit tests.
        shrunk_ = true;
        // A subscript moves to Height - h/2 - shift below its old top. With Height 16, reduced
        // height 8 and shift 6, it lands 6 lower. A superscript lands at Y - h/2 + 4, which here
        // is Y itself.
        const int32_t h = std::abs(font.height);
        Y = s.subSup == 1 ? Y + Height - h / 2 - subscriptShift : Y - h / 2 + 4;
        Height = h;
    }
    Color color = s.textColor;
    // Links take the owner's link colour and an underline; highlighting then overrides both the
    // colour and the background.
    if (!textOf(s.link).empty()) {
        color = owner().linkColor();
        font.style |= kHtmlUnderline;
    }
    Color background = s.background;
    if (Highlighted) {
        color = owner().highlightTextColor();
        background = owner().highlightBackColor();
    }
    // Clipping applies only with a background or a highlight, and it keeps the text within a band
    // reaching one Height above and one below the word.
    const IntRect clip{X, Y - Height, X + Width, Y + 2 * Height};
    const bool clipped = s.background != kClNone || Highlighted;
    painter.drawText(font, color, background, X, Y, text, clipped ? &clip : nullptr);
}

void aSpace::MeasureElement() {
    capture();
    const HtmlStyle& s = style();
    HtmlMeasurer& m = owner().measurer();
    // A space is as wide as one space in the font in use, reduced for sub- and superscript, but as
    // tall as " A" in the full font.
    Width = clampExtent(m.textExtent(s.subSup ? reduced(s.font) : s.font, L" ").width);
    Height = clampExtent(m.textExtent(s.font, L" A").height);
}

void aSpace::PaintElement(HtmlPainter& painter) { paintAs(painter, L" ", 4); }

void aPicture::MeasureElement() {
    capture();
    Width = Height = 0;
    const std::wstring* src = attributes_.find(L"src");
    picture_ = src ? owner().pictureFor(*src) : nullptr;
    if (!picture_) return;
    int32_t w = picture_->width, h = picture_->height;
    // Icons keep their own size; other pictures may take width and height from their attributes.
    if (!picture_->icon) {
        if (const std::wstring* given = attributes_.find(L"width")) readHtmlInteger(*given, w);
        if (const std::wstring* given = attributes_.find(L"height")) readHtmlInteger(*given, h);
    }
    // A picture of no size, or less, shows nothing.
    Width = std::clamp(w, 0, kHtmlMaxExtent);
    Height = std::clamp(h, 0, kHtmlMaxExtent);
}

void aPicture::PaintElement(HtmlPainter& painter) {
    if (!Visible || Width <= 0 || Height <= 0 || !picture_) return;
    painter.drawPicture(*picture_, IntRect{X, Y, X + Width, Y + Height});
}

void aHorizontalRule::ReadAttributes(const HtmlAttributes& a) {
    // ReadAttributes runs while the markup is being read, so the renderer's Width must already be
    // set then; the rule's width is fixed at that point.
    const int32_t full = owner().Width;
    if (const std::wstring* size = a.find(L"size")) {
        // A size attribute first resets the thickness to 4, then readHtmlInteger reads it.
        thickness = 4;
        readHtmlInteger(*size, thickness);
    }
    thickness = std::clamp(thickness, 0, kHtmlMaxExtent);
    const std::wstring* width = a.find(L"width");
    // Without a width attribute, the rule spans the renderer's width less 8.
    ruleWidth = width ? ParseLength(full, *width, full) : clampExtent(int64_t{full} - 8);
    if (const std::wstring* c = a.find(L"color")) color = ParseHtmlColor(*c);
    if (const std::wstring* s = a.find(L"solid")) solid = *s != L"0";
}

void aHorizontalRule::MeasureElement() {
    capture();
    Width = clampExtent(owner().Width);
    // The rule has 5 pixels of space above it and 5 below.
    Height = thickness + 10;
}

void aHorizontalRule::PaintElement(HtmlPainter& painter) {
    if (!Visible) return;
    const int32_t full = owner().Width;
    // The rule is centred with equal margins. For example, full 200 and ruleWidth 192 give m = 4,
    // and with X = 5 the rule runs from 4 to 196.
    const int32_t m = (full - ruleWidth) / 2;
    painter.drawRule(IntRect{m, Y + 5, full + X - m - 5, Y + 5 + thickness}, color, solid);
}

void aLISTag::MeasureElement() {
    capture();
    owner().State().PushTag(*this);
    // The marker takes a 24-pixel column before the item's text. Measuring also pushes a level,
    // which the -kTagLi end tag pops.
    Width = 24;
    Height = clampExtent(owner().measurer().textExtent(style().font, L"TestA").height);
}

void aLISTag::PaintElement(HtmlPainter& painter) {
    if (!Visible) return;
    const HtmlStyle& s = style();
    const int32_t lineTop = Y + Height - LineHeight, mid = lineTop + LineHeight / 2;
    // Numbered items show "n." centred in the column. An empty or round type draws a small dot in
    // the middle of the line, and square or disk draws a small square. Any other type draws
    // nothing.
    if (equalsText(s.listType, L"number")) {
        painter.drawTextCentred(s.font, s.listColor, IntRect{X, lineTop, X + 24, lineTop + LineHeight},
                                std::to_wstring(number) + L".");
    } else if (equalsText(s.listType, L"") || equalsText(s.listType, L"round")) {
        painter.fillEllipse(IntRect{X + 9, mid - 2, X + 15, mid + 4}, s.listColor);
    } else if (equalsText(s.listType, L"square") || equalsText(s.listType, L"disk")) {
        painter.fillRect(IntRect{X + 10, mid - 1, X + 14, mid + 3}, s.listColor);
    }
}

void aFormElement::ReadAttributes(const HtmlAttributes& a) {
    name = a.value(L"name");
    type = a.value(L"type");
    value = a.value(L"value");
    checked = a.has(L"checked");
}

// Form elements capture no style from the state; only buttons and checkboxes take up room and
// paint.
void aFormElement::MeasureElement() {
    HtmlMeasurer& m = owner().measurer();
    if (type == L"submit" || type == L"button") {
        // Two leading spaces widen the button around its caption. Its height is that of the value
        // plus "A", plus 2.
        Width = clampExtent(m.textExtent(inputFont(), L"  " + value).width);
        Height = clampExtent(int64_t{m.textExtent(inputFont(), value + L"A").height} + 2);
    } else if (type == L"checkbox") {
        Width = 16;
        Height = 12;
    } else {
        Width = Height = 0;
    }
}

void aFormElement::PaintElement(HtmlPainter& painter) {
    if (!Visible) return;
    const IntRect box{X, Y, X + Width, Y + Height};
    if (type == L"submit" || type == L"button") {
        std::wstring caption = value;
        // Only an ASCII lowercase first letter is raised to upper case.
        if (!caption.empty() && caption[0] >= L'a' && caption[0] <= L'z')
            caption[0] = static_cast<wchar_t>(caption[0] - L'a' + L'A');
        painter.drawButton(box, caption);
    } else if (type == L"checkbox") {
        painter.drawCheckBox(box, checked);
    }
}

void aTDSTag::ReadAttributes(const HtmlAttributes& a) {
    if (const std::wstring* back = a.find(L"bgcolor")) background = ParseHtmlColor(*back);
    // The width stays as text until layoutTable knows the table width to measure it against.
    if (const std::wstring* width = a.find(L"width")) {
        widthGiven = true;
        widthText = *width;
    }
}

void aTDSTag::PaintElement(HtmlPainter& painter) {
    // The frame starts one pixel up and left of the cell. The background fills it first, and the
    // border is drawn last, over the content.
    const IntRect frame{X - 1, Y - 1, X + Width, Y + Height};
    if (background != kClNone) painter.fillRect(frame, background);
    TWyMiniHtml2* cell = owner().cellRenderer(renderer);
    if (cell && Width > 0 && contentHeight > 0) {
        // The content is centred vertically: in a 40-high row, 20-high content starts 10 below the
        // cell's top.
        const int32_t top = Y + (Height - contentHeight) / 2;
        cell->Height = contentHeight;
        painter.enterArea(IntRect{X, top, X + Width, top + contentHeight});
        cell->PaintElements(painter);
        painter.leaveArea();
    }
    painter.frameRect(frame, borderColor);
}

void aTableSTag::MeasureElement() { owner().layoutTable(*this); }

// ---------------------------------------------------------------- state

void TCurrentState::reset() {
    open_.clear();
    listType_.reset();
    listColor_ = 0;
    changed();
}

TCurrentState::Level TCurrentState::levelOver(const atag& tag, const Level* below) const {
    // A level starts from the values of the level below, or from the base values, and applies its
    // own tag. It counts as in a list if the level below is, or if its tag is ul or ol.
    Level level{&tag, kindOf(tag.code()), below ? below->values : base_, below && below->listSet};
    tag.ApplyToState(level.values);
    if (tag.code() == kTagUl || tag.code() == kTagOl) level.listSet = true;
    return level;
}

void TCurrentState::PushTag(const atag& tag) {
    // Once kMaxOpenTags levels are open, further tags are not pushed.
    if (open_.size() >= kMaxOpenTags) return;
    open_.push_back(levelOver(tag, open_.empty() ? nullptr : &open_.back()));
    // The list type and colour are remembered whenever the top level is within a list, and they
    // stay set after the list ends.
    if (open_.back().listSet) {
        listType_ = open_.back().values.style.listType;
        listColor_ = open_.back().values.style.listColor;
    }
    changed();
}

void TCurrentState::PopTag(int32_t endCode) {
    const int32_t kind = kindOf(endCode);
    // The search runs from the top, so the most recent open tag of the kind closes even when other
    // tags opened after it. If nothing matches, nothing happens.
    for (size_t i = open_.size(); i-- > 0;) {
        if (open_[i].kind != kind) continue;
        // For example, in "<b><font color=red>x</b>y", closing b rebuilds the font level over the
        // base, so y is red but not bold.
        open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(i));
        // The levels above it lose what it gave them.
        for (size_t j = i; j < open_.size(); ++j) open_[j] = levelOver(*open_[j].tag, j ? &open_[j - 1] : nullptr);
        if (!open_.empty() && open_.back().listSet) {
            listType_ = open_.back().values.style.listType;
            listColor_ = open_.back().values.style.listColor;
        }
        changed();
        return;
    }
}

std::shared_ptr<const HtmlStyle> TCurrentState::capture() {
    if (!captured_) {
        // The snapshot adds the remembered list type and colour, so an item takes its list's
        // marker settings. captured_ is returned to every caller while it is set, so elements
        // measured with no state change between them share one style object.
        auto style = std::make_shared<HtmlStyle>(values().style);
        style->listType = listType_;
        style->listColor = listColor_;
        captured_ = std::move(style);
    }
    return captured_;
}

// ---------------------------------------------------------------- renderer

TWyMiniHtml2::TWyMiniHtml2(HtmlMeasurer& measurer) : measurer_(measurer) {}
TWyMiniHtml2::~TWyMiniHtml2() = default;

// Indexes out of range, including the -1 left when cells nest too deep, give null.
TWyMiniHtml2* TWyMiniHtml2::cellRenderer(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < cells_.size() ? cells_[static_cast<size_t>(index)].get()
                                                                    : nullptr;
}

void TWyMiniHtml2::clear() {
    elements_.clear();
    cells_.clear();
    state_.reset();
    widest_ = bottom_ = 0;
}

void TWyMiniHtml2::LoadHtml(const std::vector<std::wstring>& lines) {
    std::wstring text;
    size_t size = 0;
    // Each line gets a CRLF appended, so the buffer is reserved at each line's length plus 2.
    for (const std::wstring& line : lines) size += line.size() + 2;
    text.reserve(size);
    for (const std::wstring& line : lines) {
        text += line;
        text += L"\r\n";
    }
    loadText(text);
}

void TWyMiniHtml2::loadText(std::wstring_view text) {
    clear();
    // The markup's pictures, its cells' included, are read once and share one budget.
    if (depth_ == 0) pictures_ = std::make_shared<HtmlPictureStore>(measurer_);
    MarkupReader(*this, text).read();
    // Pairing has to come after reading and before layout, which looks up table ends, row cell
    // counts and item numbers.
    pairTags();
    LayoutElements();
}

std::shared_ptr<const HtmlPicture> TWyMiniHtml2::pictureFor(std::wstring_view src) {
    const std::optional<std::wstring> path = htmlPicturePath(BasePath, src);
    if (!path || !pictures_) return nullptr;
    return pictures_->picture(*path);
}

void TWyMiniHtml2::SetColors(Color link, Color highlightBack, Color highlightText) {
    linkColor_ = link;
    highlightBack_ = highlightBack;
    highlightText_ = highlightText;
    // Cell renderers that already exist take the new colours here; ones made later take them in
    // loadCell.
    for (auto& cell : cells_) cell->SetColors(link, highlightBack, highlightText);
}

// What the layout looks up rather than scans for: each table's end, each
// row's cells, each ordered list item's number. One pass, whatever the nesting.
void TWyMiniHtml2::pairTags() {
    struct TableLevel {
        aTableSTag* table;
        aTRSTag* row;
        bool rowSeen;
    };
    // The bottom level stands for text outside any table and is never popped, so a stray
    // "</table>" pops nothing.
    std::vector<TableLevel> tables{{nullptr, nullptr, false}};
    std::vector<int32_t> lists;
    for (size_t i = 0; i < elements_.size(); ++i) {
        atag& e = *elements_[i];
        TableLevel& level = tables.back();
        switch (e.code()) {
            case kTagTable: {
                auto& table = static_cast<aTableSTag&>(e);
                table.start = i;
                // An unclosed table runs to the end of the list.
                table.end = elements_.size();
                tables.push_back({&table, nullptr, false});
                break;
            }
            case -kTagTable:
                if (tables.size() > 1) {
                    tables.back().table->end = i;
                    tables.pop_back();
                }
                break;
            case kTagTr:
                level.row = static_cast<aTRSTag*>(&e);
                level.rowSeen = true;
                break;
            case -kTagTr: level.row = nullptr; break;
            case kTagTd:
            case kTagTh:
                // Cells count toward the open row or, before the table's first row, toward its
                // leadingCells. Cells after a "</tr>" with no new row count nowhere.
                if (level.row)
                    ++level.row->cellCount;
                else if (!level.rowSeen && level.table)
                    ++level.table->leadingCells;
                break;
            // Each ol starts a counter, and each li takes the next number of the innermost one, so
            // a list's second item gets 2.
            case kTagOl: lists.push_back(0); break;
            case -kTagOl:
                if (!lists.empty()) lists.pop_back();
                break;
            case kTagLi:
                if (!lists.empty()) static_cast<aLISTag&>(e).number = ++lists.back();
                break;
            default: break;
        }
    }
}

void TWyMiniHtml2::LayoutElements() {
    // Layout restarts the state, because measuring pushes and pops it along the way. The cursor
    // starts at the indentation plus a 5-pixel margin.
    state_.reset();
    at_ = Cursor{};
    at_.x = at_.lineStart = clampCoordinate(int64_t{state_.indent()} + 5);
    widest_ = bottom_ = 0;
    std::vector<bool> removed(elements_.size(), false);
    for (size_t i = 0; i < elements_.size(); ++i) {
        atag& e = *elements_[i];
        if (isCell(e)) continue;  // the table places them
        // A table always starts on a new line before it is measured, so layoutTable sees the
        // table's final Y.
        if (e.code() == kTagTable) newLine(e);
        e.X = at_.x;
        e.Y = at_.y;
        e.MeasureElement();
        // In indented text a line holds something once it has left the indentation.
        const bool holdsSomething = at_.x != at_.lineStart;
        if (holdsSomething &&
            (int64_t{at_.x} + e.Width + 5 > Width || e.lineEffect() == LineEffect::Before || e.code() == kTagHr)) {
            newLine(e);
            // A space that would start the new line is dropped from the list after layout.
            if (dynamic_cast<aSpace*>(&e)) {
                removed[i] = true;
                continue;
            }
        }
        // The indent level was pushed during measuring, so the new indentation applies from this
        // tag on.
        if (e.code() == kTagBlockquote || e.code() == kTagIndent)
            at_.x = at_.lineStart = clampCoordinate(int64_t{state_.indent()} + 5);
        e.X = at_.x;
        if (e.Height != 0)
            e.Y = e.Height >= at_.lineHeight && e.visibleClass() ? at_.y : at_.y + at_.lineHeight - e.Height;
        e.Line = at_.line;
        bottom_ = std::max(bottom_, clampCoordinate(int64_t{e.Y} + e.Height));
        at_.x = clampCoordinate(int64_t{at_.x} + e.Width);
        at_.items.push_back(&e);
        at_.lineHeight = std::max(at_.lineHeight, e.Height);
        // After-effects break the line only once the element is on it, so the element ends that
        // line.
        if (e.lineEffect() == LineEffect::After) newLine(e);
        e.LineHeight = at_.lineHeight;
        widest_ = std::max(widest_, at_.x);
    }
    // The end of the text ends no line: the last one is placed, not aligned.
    for (atag* e : at_.items) {
        if (e->Height != 0) e->Y = at_.y + at_.lineHeight - e->Height;
        e->LineHeight = at_.lineHeight;
    }
    at_.items.clear();
    // Dropped spaces are removed in one compacting pass that keeps the order of the rest.
    size_t kept = 0;
    for (size_t i = 0; i < elements_.size(); ++i)
        if (!removed[i]) elements_[kept++] = std::move(elements_[i]);
    elements_.resize(kept);
    spanBackgrounds();
}

void TWyMiniHtml2::newLine(const atag& causer) {
    switch (causer.code()) {
        case kTagTr:
        case -kTagTr:
        case kTagTd:
        case -kTagTd:
        case kTagTh:
        case -kTagTh: return;  // rows and cells never break lines
        default: break;
    }
    widest_ = std::max(widest_, at_.x);
    finishLine(causer);
    // The new line starts at the indentation in force now. After a closing blockquote the pop has
    // already happened, so the line moves back out.
    at_.x = at_.lineStart = clampCoordinate(int64_t{state_.indent()} + 5);
    // Lines are 5 pixels apart: a 16-high line at y=5 puts the next one at 26.
    at_.y = clampCoordinate(int64_t{at_.y} + at_.lineHeight + 5);
    ++at_.line;
    at_.lineHeight = 0;
    at_.items.clear();
}

void TWyMiniHtml2::finishLine(const atag& causer) {
    // Elements stand on the line's bottom; the tallest sets its height.
    for (atag* e : at_.items) {
        if (e->Height != 0) e->Y = at_.y + at_.lineHeight - e->Height;
        e->LineHeight = at_.lineHeight;
    }
    std::vector<atag*> line = at_.items;
    // The causer ends the line and takes no part in its alignment.
    if (!line.empty() && line.back() == &causer) line.pop_back();
    alignLine(causer, line);
}

void TWyMiniHtml2::alignLine(const atag& causer, const std::vector<atag*>& items) {
    std::vector<atag*> line = items;
    if (!line.empty())
        if (auto* space = dynamic_cast<aSpace*>(line.back())) {
            space->Visible = false;  // a line's last space shows nothing
            line.pop_back();
        }
    int64_t sum = 0;
    const std::wstring* align = nullptr;
    for (atag* e : line) {
        // The line's alignment is the first non-empty align among its visible elements, and their
        // widths add up to the width of the text.
        if (!e->visibleClass()) continue;
        sum += e->Width;
        const std::wstring& word = textOf(static_cast<aVisTag*>(e)->style().align);
        if (!align && !word.empty()) align = &word;
    }
    if (!align) return;
    // The room is what is left of Width after the text and a 5-pixel margin on each side. Right
    // and justify use all of it; centre uses half.
    const int64_t room = int64_t{Width} - sum - 10;
    const bool justify = *align == L"justify";
    int64_t offset = 0;
    if (*align == L"right" || justify)
        offset = room;
    else if (*align == L"center" || *align == L"centre")
        offset = room / 2;
    if (offset == 0) return;
    if (!justify) {
        for (atag* e : line)
            if (e->visibleClass()) e->X = clampCoordinate(e->X + offset);
        return;
    }
    // The last line of a paragraph, list or table keeps its words together.
    const int32_t c = causer.code();
    if (isParagraph(c) || std::abs(c) == kTagBr || c == kTagTable || c == kTagUl || c == kTagOl) return;
    std::vector<aVisTag*> shown;
    for (atag* e : line)
        if (e->visibleClass() && static_cast<aVisTag*>(e)->Visible) shown.push_back(static_cast<aVisTag*>(e));
    const int64_t n = static_cast<int64_t>(shown.size()) - 1;
    if (n <= 0) return;
    // The room is spread over the gaps between shown words, with the first gaps taking one pixel
    // more. For example, 10 over 4 words gives gaps of 4, 3 and 3, so the words move by 4, 7 and
    // 10.
    const int64_t share = offset / n, extra = offset - n * share;
    int64_t moved = 0;
    for (int64_t k = 1; k <= n; ++k) {
        moved += share + (k <= extra ? 1 : 0);
        shown[static_cast<size_t>(k)]->X = clampCoordinate(shown[static_cast<size_t>(k)]->X + moved);
    }
}

void TWyMiniHtml2::loadCell(aTDSTag& cell, int32_t width) {
    // Past kMaxCellDepth the cell gets no renderer and shows nothing.
    if (depth_ + 1 > kMaxCellDepth) {
        cell.renderer = -1;
        return;
    }
    // A cell's renderer is made once and reused when the cell is laid out again at its final
    // width.
    if (!cellRenderer(cell.renderer)) {
        auto made = std::make_unique<TWyMiniHtml2>(measurer_);
        made->depth_ = depth_ + 1;
        // Cells show pictures from the same folder, under the same rules.
        made->BasePath = BasePath;
        made->pictures_ = pictures_;
        made->SetColors(linkColor_, highlightBack_, highlightText_);
        cells_.push_back(std::move(made));
        cell.renderer = static_cast<int32_t>(cells_.size() - 1);
    }
    TWyMiniHtml2& renderer = *cells_[static_cast<size_t>(cell.renderer)];
    renderer.Width = width;
    renderer.Height = 1000;
    // Loading parses the cell's whole markup again and lays it out at the given width.
    renderer.loadText(cell.cellText);
}

void TWyMiniHtml2::layoutTable(aTableSTag& table) {
    const int32_t full = Width;
    const HtmlAttributes& a = table.attributes();
    // A width attribute is read against the renderer's width; without one the table takes all of
    // it.
    const int32_t tableWidth = a.has(L"width") ? ParseLength(full, *a.find(L"width"), full) : full;
    const Color border = a.has(L"color") ? ParseHtmlColor(*a.find(L"color")) : 0;

    const size_t start = table.start;
    const size_t end = std::min(table.end, elements_.size());
    // Tables that stand in this one's list outside any cell are their own business.
    auto next = [&](size_t j) {
        // A nested table jumps past its own end; an unclosed one, whose end is the list size, ends
        // the walk.
        if (elements_[j]->code() == kTagTable) return std::max(j + 1, static_cast<aTableSTag&>(*elements_[j]).end + 1);
        return j + 1;
    };
    struct Row {
        int32_t cells = 0, height = 0, y = 0;
    };
    // Cells before the first row form a leading row with index -1, which rowOf maps to leading.
    Row leading{table.leadingCells};
    std::vector<Row> rows;
    std::vector<int32_t> columnWidth;
    auto rowOf = [&](int32_t index) -> Row& { return index < 0 ? leading : rows[static_cast<size_t>(index)]; };

    int32_t current = -1, cellCount = 0;
    for (size_t j = start + 1; j < end; j = next(j)) {
        atag& e = *elements_[j];
        if (e.code() == kTagTr) {
            auto& tr = static_cast<aTRSTag&>(e);
            tr.rowIndex = current = static_cast<int32_t>(rows.size());
            rows.push_back(Row{tr.cellCount});
            cellCount = 0;
        } else if (isCell(e)) {
            auto& cell = static_cast<aTDSTag&>(e);
            Row& row = rowOf(current);
            cell.column = cellCount++;
            cell.row = current;
            // A cell without a width gets an equal share of the table width less 10: width 310
            // with 3 cells gives 100 each.
            const int32_t width = cell.widthGiven ? ParseLength(full, cell.widthText, tableWidth)
                                                  : clampExtent((int64_t{tableWidth} - 10) / std::max(1, row.cells));
            // The first load measures the content at that width. Its widest line plus 5 sets the
            // column's width, and its height plus 5 sets the row's.
            loadCell(cell, width);
            const TWyMiniHtml2* content = cellRenderer(cell.renderer);
            cell.contentHeight = content ? clampCoordinate(int64_t{content->contentBottom()} + 5) : 5;
            const int32_t natural = content ? clampCoordinate(int64_t{content->widestLineEnd()} + 5) : 5;
            if (static_cast<size_t>(cell.column) >= columnWidth.size()) columnWidth.resize(cell.column + 1, 0);
            columnWidth[static_cast<size_t>(cell.column)] =
                std::max(columnWidth[static_cast<size_t>(cell.column)], natural);
            row.height = std::max(row.height, cell.contentHeight);
            cell.borderColor = border;
        }
    }
    // The last row says how many columns there are.
    const size_t columns = static_cast<size_t>(rows.empty() ? leading.cells : rows.back().cells);
    // Widths of columns past that count are dropped, so cells in those columns get width 0 below.
    if (columnWidth.size() > columns) columnWidth.resize(columns);

    int64_t tableHeight = leading.height;
    // Rows stack down from the table's top, below the leading row.
    leading.y = table.Y;
    int32_t x = 5, right = table.X;
    for (size_t j = start + 1; j < end; j = next(j)) {
        atag& e = *elements_[j];
        if (e.code() == kTagTr) {
            Row& row = rows[static_cast<size_t>(static_cast<aTRSTag&>(e).rowIndex)];
            row.y = clampCoordinate(int64_t{table.Y} + tableHeight);
            tableHeight += row.height;
            // Each row starts again 5 pixels in from the left.
            x = 5;
        } else if (isCell(e)) {
            auto& cell = static_cast<aTDSTag&>(e);
            const Row& row = rowOf(cell.row);
            const size_t column = static_cast<size_t>(cell.column);
            cell.Width = column < columnWidth.size() ? columnWidth[column] : 0;
            cell.Height = row.height;
            cell.X = x;
            cell.Y = row.y;
            cell.LineHeight = row.height;
            // A cell reaching past the table's width is cut so that it ends there.
            if (int64_t{x} + cell.Width > tableWidth) cell.Width = clampExtent(int64_t{tableWidth} - x);
            x = clampCoordinate(int64_t{x} + cell.Width);
            right = std::max(right, x);
            // The cell shows its markup laid out at the width it finally got.
            TWyMiniHtml2* content = cellRenderer(cell.renderer);
            if (content && content->Width != cell.Width) loadCell(cell, cell.Width);
        }
    }
    // The table takes no width in its line, so nothing placed after it moves right. Its height is
    // the sum of its rows.
    table.Width = 0;
    table.Height = clampCoordinate(tableHeight);
    // The cells count for what the content covers: a table inside a cell
    // makes the cell as large as the table.
    bottom_ = std::max(bottom_, clampCoordinate(int64_t{table.Y} + table.Height));
    widest_ = std::max(widest_, right);
}

void TWyMiniHtml2::spanBackgrounds() {
    struct Open {
        aInVisTag* tag;
        // Starting at the extremes lets min and max take the first element's edges.
        int32_t top = INT32_MAX, bottom = INT32_MIN;
        bool any = false;
    };
    std::vector<Open> open;
    // Closing hands the span to its tag and, if the span held anything, widens the enclosing span
    // by it.
    auto close = [&open] {
        Open done = open.back();
        open.pop_back();
        done.tag->spanHasElements = done.any;
        done.tag->spanTop = done.top;
        done.tag->spanBottom = done.bottom;
        if (done.any && !open.empty()) {
            Open& outer = open.back();
            outer.top = std::min(outer.top, done.top);
            outer.bottom = std::max(outer.bottom, done.bottom);
            outer.any = true;
        }
    };
    for (auto& element : elements_) {
        atag& e = *element;
        // Paragraphs nest on a stack, and each visible element widens only the innermost open
        // span; any still open at the end are closed in order.
        if (e.code() == kTagP || e.code() == kTagDiv) {
            open.push_back(Open{static_cast<aInVisTag*>(&e)});
        } else if (e.code() == -kTagP || e.code() == -kTagDiv) {
            if (!open.empty()) close();
        } else if (e.visibleClass() && !open.empty()) {
            Open& o = open.back();
            o.top = std::min(o.top, e.Y);
            o.bottom = std::max(o.bottom, clampCoordinate(int64_t{e.Y} + e.Height));
            o.any = true;
        }
    }
    while (!open.empty()) close();
}

void TWyMiniHtml2::PaintElements(HtmlPainter& painter) {
    for (auto& e : elements_) e->PaintElement(painter);
}

const atag* TWyMiniHtml2::elementAt(int32_t x, int32_t y) const {
    const TWyMiniHtml2* r = this;
    // Each round searches one renderer's elements in list order and takes the first visible one
    // hit. A cell hands the point, made relative to its content, on to its renderer, and more
    // rounds than kMaxCellDepth allows give null.
    for (int depth = 0; depth <= kMaxCellDepth; ++depth) {
        const atag* hit = nullptr;
        for (const auto& e : r->elements_)
            if (e->visibleClass() && e->HitTest(x, y)) {
                hit = e.get();
                break;
            }
        if (!hit || !isCell(*hit)) return hit;
        // The cell's renderer answers where it paints: its content, centred in the cell.
        const auto& cell = static_cast<const aTDSTag&>(*hit);
        const TWyMiniHtml2* content = r->cellRenderer(cell.renderer);
        const int32_t top = cell.Y + (cell.Height - cell.contentHeight) / 2;
        // Points inside the cell but outside its centred content hit nothing.
        if (!content || x >= cell.X + cell.Width || y < top || y >= top + cell.contentHeight) return nullptr;
        x -= cell.X;
        y -= top;
        r = content;
    }
    return nullptr;
}

bool TWyMiniHtml2::IsLinkAt(int32_t x, int32_t y) const {
    const atag* hit = elementAt(x, y);
    if (!hit) return false;
    // elementAt returns only elements whose visibleClass() holds, and this cast relies on that.
    const auto& v = static_cast<const aVisTag&>(*hit);
    return v.Visible && !textOf(v.style().link).empty();
}

std::wstring TWyMiniHtml2::LinkAt(int32_t x, int32_t y) const {
    const atag* hit = elementAt(x, y);
    if (!hit) return {};
    const auto& v = static_cast<const aVisTag&>(*hit);
    // A hidden element, such as a line's last space, has no link.
    return v.Visible ? textOf(v.style().link) : std::wstring();
}

}  // namespace orb
