#pragma once
// The text rules of the markup renderer: which tag a name is, how a run of
// text becomes words and spaces, how attributes are read and what their
// values mean. Every routine here runs in time linear in its input, because
// a project's markup may be hostile.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Identifiers.h"

namespace orb {

// Positions in the tag table; an end tag is the negated code.
enum HtmlTagCode : int32_t {
    kTagNone = 0,
    kTagHtml = 1,
    kTagHead,
    kTagScript,
    kTagBody,
    kTagFont,
    kTagBlockquote,
    kTagIndent,
    kTagP,
    kTagDiv,
    kTagBr,
    kTagU,
    kTagB,
    kTagS,
    kTagI,
    kTagA,
    kTagUl,
    kTagOl,
    kTagLi,
    kTagTitle,
    kTagImg,
    kTagHr,
    kTagDynamic,
    kTagForm,
    kTagInput,
    kTagUser,
    kTagSelection,
    kTagHi,
    kTagSub,
    kTagSup,
    kTagTable,
    kTagTr,
    kTagTd,
    kTagTh,
    kTagCount = kTagTh
};

// Tag categories 0..6 are recognised; 7 (html, head, script, title) is not.
inline constexpr uint8_t kHtmlDefaultCategories = 0x7F;

// The code of a tag name as written ("B", "/td"): lower-cased, a leading "/"
// makes it an end tag. kTagNone for unknown names and disabled categories.
int32_t htmlTagCode(std::wstring_view name, uint8_t enabledCategories = kHtmlDefaultCategories);

bool IsCjkChar(wchar_t c);

// ASCII letters lowered; tag and attribute names are ASCII.
std::wstring lowerHtmlAscii(std::wstring_view text);

// The known entities replaced, each until none is left, in the markup's order.
std::wstring replaceEntities(std::wstring_view run);
// Line breaks of a run as the renderer reads them: none at either end, a
// blank line counts as one, and a break is a space except between CJK text.
std::wstring joinRunLines(std::wstring text);
// The words and single spaces of a run; CJK characters stand alone.
void splitRun(std::wstring_view text, const std::function<void(std::wstring_view piece, bool space)>& emit);

// Text that many elements keep alike (a link, an alignment word): one copy
// for all of them, however long the markup made it.
using SharedText = std::shared_ptr<const std::wstring>;
const std::wstring& textOf(const SharedText& text);

// The attributes markup can give, by name; values lower-cased except href.
// Names no element reads are not kept: markup may carry thousands.
class HtmlAttributes {
public:
    const std::wstring* find(std::wstring_view name) const;
    SharedText shared(std::wstring_view name) const;
    bool has(std::wstring_view name) const { return find(name) != nullptr; }
    std::wstring value(std::wstring_view name) const {
        const std::wstring* v = find(name);
        return v ? *v : std::wstring();
    }
    void set(std::wstring_view name, std::wstring value);
    bool empty() const { return items_.empty(); }

private:
    std::vector<std::pair<std::wstring, SharedText>> items_;
};

// The attribute text of a tag (from the first space of the tag on).
HtmlAttributes readAttributeList(std::wstring_view text);

// "#rrggbb", a colour identifier (clRed) or an integer; white when none of
// these, black when the value holds "<" or ">".
Color ParseHtmlColor(std::wstring_view value);
// A length in pixels or a percentage of full; see the renderer's rules for
// the fallback and the 10 pixels a result above 10 gives up.
int32_t ParseLength(int32_t full, std::wstring_view value, int32_t fallback);
// The first installed face of a comma-separated list, or "Tahoma".
std::wstring ResolveFontFace(std::wstring_view value, const std::function<bool(std::wstring_view)>& installed);
// A font tag's size in points: "+n" and "-n" relative to 8, else absolute.
int32_t htmlFontSize(std::wstring_view value);

// Integers as the markup reads them; none when the text is not one.
bool readHtmlInteger(std::wstring_view text, int32_t& value);

// Geometry coming from markup is kept within these, so that sums of many
// elements stay far from overflowing.
inline constexpr int32_t kHtmlMaxExtent = 32767;
inline constexpr int32_t kHtmlMaxCoordinate = 1 << 24;
int32_t clampExtent(int64_t v);
int32_t clampCoordinate(int64_t v);

}  // namespace orb
