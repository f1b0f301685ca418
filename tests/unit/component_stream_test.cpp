// The binary component stream: value encodings, the parser's failure modes and
// where it leaves the stream it reads from.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>

#include "AllocationProbe.h"
#include "TestSupport.h"

namespace orbtest {
namespace {

using std::string_literals::operator""s;

// Renders bytes as uppercase hex pairs separated by spaces, so a failed comparison shows which
// byte differs; for example the bytes 0x0A 0x03 become "0A 03". Iterating as unsigned char keeps
// bytes of 0x80 and above from giving a negative index into digits.
std::string hexOf(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Writes a single value on its own, with no surrounding object, and returns exactly the bytes
// writeValue produced.
std::string encode(const Value& v) {
    MemoryStream m;
    writeValue(m, v);
    return stringOfBytes(m.bytes());
}

// A root "T" with one property "P" holding the given encoded value.
std::string streamWithValue(const std::string& encodedValue) {
    // The two trailing zero bytes end the root's property list and then its child list, as the
    // expected bytes in PrefixByteCarriesTheFlags also show.
    return "TPF0" + shortString("T") + shortString("N") + shortString("P") + encodedValue + std::string(2, '\0');
}

// Parses the value back out of a minimal one-property stream and also checks that the parser
// consumed the whole stream and found exactly one property. at(0) throws rather than reading past
// an empty list.
Value parseSingleValue(const std::string& encodedValue) {
    std::string bytes = streamWithValue(encodedValue);
    // The view reads the local string's buffer, which stays alive until the function returns.
    MemoryView view({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    ObjectNode root = parseObjectTree(view);
    EXPECT_EQ(view.position(), static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(root.properties.size(), 1u);
    return root.properties.at(0).get();
}

// ---- encodings ---------------------------------------------------------------

struct EncodingCase {
    // Used both as the gtest case name, through the naming lambda, and as the printed form of the
    // case.
    const char* label;
    // The value the writer is given and that the parse must give back.
    Value value;
    // The exact bytes expected after the tag-specific encoding, tag byte included.
    std::string bytes;
};

// Prints only the label, so a failure message names the case instead of dumping the value and its
// bytes.
void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.label; }

class ValueEncoding : public ::testing::TestWithParam<EncodingCase> {};

// Checks both directions with the same bytes: the writer must produce them exactly, and the parser
// must turn them back into an equal value.
TEST_P(ValueEncoding, WritesTheDocumentedBytesAndParsesThemBack) {
    const auto& c = GetParam();
    EXPECT_EQ(hexOf(encode(c.value)), hexOf(c.bytes));
    Value back = parseSingleValue(c.bytes);
    EXPECT_TRUE(sameValue(back, c.value)) << ::testing::PrintToString(back);
}

// One case per tag, from 0x00 to 0x14. Integers are little-endian, so Int16 0x1234 becomes 03 34
// 12. Extended 1.0 is the 80-bit form with mantissa 0x8000000000000000 and exponent 0x3FFF, and
// -2.0 sets the sign with exponent 0x4000, giving C0 00. Binary, LString, WString and Utf8String
// carry a 4-byte length, and the WString length counts UTF-16 units. Collection bytes read: an
// Int8 order value of 3, then 01 opens the item, A = Int8 1, 00 ends the item, 01 opens a second
// item with no order value, then 00 00.
INSTANTIATE_TEST_SUITE_P(
    EveryTag, ValueEncoding,
    ::testing::Values(
        EncodingCase{"Null", tagged(ValueTag::Null), "\x00"s},
        EncodingCase{"List", listOf({intOf(ValueTag::Int8, 1), str("a")}),
                     "\x01\x02\x01\x06\x01"
                     "a\x00"s},
        EncodingCase{"Int8", intOf(ValueTag::Int8, -1), "\x02\xFF"s},
        EncodingCase{"Int16", intOf(ValueTag::Int16, 0x1234), "\x03\x34\x12"s},
        EncodingCase{"Int32", intOf(ValueTag::Int32, -2), "\x04\xFE\xFF\xFF\xFF"s},
        EncodingCase{"ExtendedOne", realOf(ValueTag::Extended, 1.0), "\x05\x00\x00\x00\x00\x00\x00\x00\x80\xFF\x3F"s},
        EncodingCase{"ExtendedMinusTwo", realOf(ValueTag::Extended, -2.0),
                     "\x05\x00\x00\x00\x00\x00\x00\x00\x80\x00\xC0"s},
        EncodingCase{"String", str("ab"),
                     "\x06\x02"
                     "ab"s},
        EncodingCase{"Ident", ident("clRed"),
                     "\x07\x05"
                     "clRed"s},
        EncodingCase{"False", boolean(false), "\x08"s}, EncodingCase{"True", boolean(true), "\x09"s},
        EncodingCase{"Binary", binary("\x01\x00\x02"s), "\x0A\x03\x00\x00\x00\x01\x00\x02"s},
        EncodingCase{"Set", setOf({"fsBold", "x"}),
                     "\x0B\x06"
                     "fsBold\x01x\x00"s},
        EncodingCase{"EmptySet", setOf({}), "\x0B\x00"s},
        EncodingCase{"LString", lstr("ab"),
                     "\x0C\x02\x00\x00\x00"
                     "ab"s},
        EncodingCase{"Nil", nil(), "\x0D"s},
        EncodingCase{"Collection",
                     collectionOf({item({prop("A", intOf(ValueTag::Int8, 1))}, intOf(ValueTag::Int8, 3)), item({})}),
                     "\x0E\x02\x03\x01\x01"
                     "A\x02\x01\x00\x01\x00\x00"s},
        EncodingCase{"Single", realOf(ValueTag::Single, 1.0), "\x0F\x00\x00\x80\x3F"s},
        EncodingCase{"Currency", intOf(ValueTag::Currency, 10000), "\x10\x10\x27\x00\x00\x00\x00\x00\x00"s},
        EncodingCase{"Date", realOf(ValueTag::Date, 1.0), "\x11\x00\x00\x00\x00\x00\x00\xF0\x3F"s},
        EncodingCase{"WString", wstr(L"A\u00E9"), "\x12\x02\x00\x00\x00\x41\x00\xE9\x00"s},
        EncodingCase{"Int64", intOf(ValueTag::Int64, int64_t{1} << 32), "\x13\x00\x00\x00\x00\x01\x00\x00\x00"s},
        EncodingCase{"Utf8String", utf8("\xC3\xA9"), "\x14\x02\x00\x00\x00\xC3\xA9"s}),
    [](const auto& info) { return std::string(info.param.label); });

// Values at the edges of their encodings survive a write and a parse unchanged.
TEST(ValueRoundTrip, ExtremesOfEveryTagSurvive) {
    // The wide string holds a surrogate pair, an embedded zero and a lone high surrogate. Each of
    // these has to survive the round trip unchanged.
    std::wstring wide = L"x";
    wide += static_cast<wchar_t>(0xD83D);  // a surrogate pair and a lone high surrogate
    wide += static_cast<wchar_t>(0xDE00);
    wide += static_cast<wchar_t>(0);
    wide += static_cast<wchar_t>(0xD800);
    // Each entry sits at an edge: the minimum and maximum of each integer width; Extended values
    // that are inexact, huge, subnormal or negative zero; a 255-character short string; an LString
    // longer than 65535; and collections whose item order values use different integer widths.
    const std::vector<Value> values = {
        intOf(ValueTag::Int8, -128),
        intOf(ValueTag::Int8, 127),
        intOf(ValueTag::Int16, -32768),
        intOf(ValueTag::Int32, INT32_MIN),
        intOf(ValueTag::Int64, INT64_MIN),
        intOf(ValueTag::Int64, INT64_MAX),
        intOf(ValueTag::Currency, INT64_MIN),
        realOf(ValueTag::Extended, -0.1),
        realOf(ValueTag::Extended, 1e300),
        realOf(ValueTag::Extended, 4.9e-324),  // smallest subnormal double
        realOf(ValueTag::Extended, -0.0),
        realOf(ValueTag::Single, -0.15625),
        realOf(ValueTag::Date, 45000.75),
        str(std::string(255, 'q')),
        lstr(std::string(70000, 'L')),
        utf8("\xF0\x9F\x98\x80"),
        wstr(wide),
        binary(std::string(5000, '\xAB')),
        setOf({"a", std::string(255, 'b')}),
        listOf({listOf({listOf({})}), nil()}),  // a Null would end the list: the format cannot hold one there
        collectionOf({item({prop("Inner", collectionOf({item({prop("X", str("y"))})}))}, intOf(ValueTag::Int16, 300)),
                      item({}, intOf(ValueTag::Int32, -70000))}),
    };
    // Each value goes through encode and then through the one-property stream parse, so writer and
    // parser are checked against each other.
    for (const auto& v : values) {
        Value back = parseSingleValue(encode(v));
        EXPECT_TRUE(sameValue(back, v)) << ::testing::PrintToString(v) << " came back as "
                                        << ::testing::PrintToString(back);
    }
}

// A stream as an authoring tool writes it: every feature of the format once.
ObjectNode richTree() {
    // A child position makes the writer emit a prefix byte for this child, and the position is
    // read back below.
    ObjectNode child = object("TOrbButton", "Button1", {prop("Left", intOf(ValueTag::Int16, 300))});
    child.header.childPos = intOf(ValueTag::Int8, 0);
    ObjectNode inherited = object("TOrbTextBox", "Box", {prop("Lines.Strings", listOf({str("a"), wstr(L"b")}))},
                                  {object("TOrbButton", "Inner", {prop("Caption", utf8("\xC3\xA9"))})});
    // The inherited flag also goes into the prefix byte, and this child has a child of its own, so
    // nesting gets covered.
    inherited.header.flags = kFilerInherited;
    // The root properties cover wide, UTF-8, set, binary, Int8, collection, Single, Extended and
    // Nil values together in one tree.
    return mainForm(
        {prop("Caption", wstr(L"Menu")), prop("Font.Style", setOf({"fsBold"})),
         prop("Picture.Data", binary(std::string(300, '\x01'))), prop("AlphaValue", intOf(ValueTag::Int8, 50)),
         prop("Items", collectionOf({item({prop("A", realOf(ValueTag::Single, 0.5))})})),
         prop("Ratio", realOf(ValueTag::Extended, 2.5)), prop("Nothing", nil())},
        {child, inherited});
}

// Rewriting the parsed tree must reproduce the first bytes exactly. That only holds if the parser
// keeps everything the writer emits, including flags, child positions and the original value tags.
TEST(ComponentStreamWriter, TreeBytesAreStableThroughAParse) {
    std::vector<uint8_t> bytes = objectTreeToBytes(richTree());
    MemoryView view(bytes);
    ObjectNode back = parseObjectTree(view);
    EXPECT_EQ(objectTreeToBytes(back), bytes);
    EXPECT_EQ(back.children.at(0).header.childPos->integer, 0);
    EXPECT_EQ(back.children.at(1).header.flags, kFilerInherited);
    EXPECT_EQ(back.children.at(1).children.at(0).header.name, "Inner");
}

// The prefix byte is 0xF0 with the flags ORed in: inherited gives 0xF1, a child position adds 0x02
// and is followed by that value (Int8 tag 02, value 05), and the inline flag gives 0xF4. With no
// flags and no position, no prefix byte is written.
TEST(ComponentStreamWriter, PrefixByteCarriesTheFlags) {
    struct Case {
        uint8_t flags;
        bool childPos;
        std::string prefix;
    };
    for (const auto& c : std::vector<Case>{{0, false, ""},
                                           {kFilerInherited, false, "\xF1"s},
                                           {0, true, "\xF2\x02\x05"s},
                                           {kFilerInherited, true, "\xF3\x02\x05"s},
                                           {kFilerInline, false, "\xF4"s}}) {
        ObjectNode child = object("TOrbButton", "B");
        child.header.flags = c.flags;
        if (c.childPos) child.header.childPos = intOf(ValueTag::Int8, 5);
        // The expected bytes are: the root header, one zero ending the root's properties, the
        // child, then three zeros. These end the child's properties, the child's children and the
        // root's children.
        std::string bytes = stringOfBytes(objectTreeToBytes(mainForm({}, {child})));
        std::string expected = "TPF0" + shortString("TfrmMain") + shortString("frmMain") + std::string(1, '\0') +
                               c.prefix + shortString("TOrbButton") + shortString("B") + std::string(3, '\0');
        EXPECT_EQ(hexOf(bytes), hexOf(expected)) << int(c.flags) << " " << c.childPos;
    }
}

// A short string has a one-byte length, so 256 characters cannot fit. Both a direct write and a
// property name inside a tree must throw instead of truncating.
TEST(ComponentStreamWriter, RefusesNamesLongerThanAShortString) {
    MemoryStream m;
    EXPECT_THROW(writeShortString(m, std::string(256, 'a')), StreamError);
    EXPECT_THROW(objectTreeToBytes(mainForm({prop(std::string(256, 'P'), intOf(ValueTag::Int8, 1))})), StreamError);
}

// The length byte of a class name shares its place with the prefix byte (0xF0 and up).
TEST(ComponentStreamWriter, ClassNamesStopShortOfThePrefixRange) {
    // 239 is 0xEF, the longest class name that loads. At 240 (0xF0) and above, the length byte
    // would read as a prefix byte, so the writer must throw.
    for (size_t length : {size_t{239}, size_t{240}, size_t{255}}) {
        ObjectNode tree = mainForm({}, {object(std::string(length, 'T'), "Child")});
        if (length < 0xF0) {
            std::vector<uint8_t> bytes = objectTreeToBytes(tree);
            MemoryView view(bytes);
            EXPECT_EQ(parseObjectTree(view).children.at(0).header.className.size(), length);
        } else {
            EXPECT_THROW(objectTreeToBytes(tree), StreamError) << length;
        }
    }
}

// ---- failures -----------------------------------------------------------------

std::string parseFailure(const std::string& bytes) {
    // Returns the OrbError message, or "no failure" when the parse completes. Exceptions of any
    // other type propagate and fail the calling test.
    MemoryView view({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    try {
        parseObjectTree(view);
    } catch (const OrbError& e) {
        return e.what();
    }
    return "no failure";
}

// Only the four signature bytes are replaced, so any failure comes from the signature. Case
// changes and all-zero bytes are rejected as well.
TEST(ComponentStreamParser, WithoutSignatureTheFormatIsInvalid) {
    std::string good = stringOfBytes(objectTreeToBytes(mainForm({})));
    for (std::string head : {"TPF1"s, "tpf0"s, "XXXX"s, "\0\0\0\0"s}) {
        std::string bad = head + good.substr(4);
        EXPECT_EQ(parseFailure(bad), kInvalidStreamFormat) << head;
    }
}

// Every proper prefix, including the empty one, must report a read error and not a format error or
// success. ASSERT stops at the first bad cut instead of repeating the failure for every byte.
TEST(ComponentStreamParser, EveryTruncationIsAStreamReadError) {
    std::string bytes = stringOfBytes(objectTreeToBytes(richTree()));
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        ASSERT_EQ(parseFailure(bytes.substr(0, cut)), kStreamReadError) << "cut at " << cut << " of " << bytes.size();
}

// Tag 21 is one past the last tag, 0x14, used in the encoding cases.
TEST(ComponentStreamParser, UnknownValueTagIsAnInvalidValue) {
    for (uint8_t tag : {uint8_t{21}, uint8_t{0x7F}, uint8_t{0xFF}})
        EXPECT_EQ(parseFailure(streamWithValue(std::string(1, static_cast<char>(tag)))), kInvalidPropertyValue);
}

TEST(ComponentStreamParser, ChildPositionMustBeAnInteger) {
    // The trailing zero ends the root's properties, so the next byte is read as the start of a
    // child.
    std::string head = "TPF0" + shortString("T") + shortString("N") + std::string(1, '\0');
    std::string tail = shortString("TOrbButton") + shortString("B") + std::string(3, '\0');
    // Prefix 0xF2 followed by a String value "1" as the child position is refused, even though it
    // looks numeric.
    EXPECT_EQ(parseFailure(head +
                           "\xF2\x06\x01"
                           "1"s +
                           tail),
              kInvalidPropertyValue);
    // An Int32 child position of 7 is accepted, so the position does not have to be an Int8.
    std::string okBytes = head + "\xF2\x04\x07\x00\x00\x00"s + tail;
    MemoryView view({reinterpret_cast<const uint8_t*>(okBytes.data()), okBytes.size()});
    EXPECT_EQ(parseObjectTree(view).children.at(0).header.childPos->integer, 7);
}

TEST(ComponentStreamParser, CollectionItemWithoutListIsAnInvalidValue) {
    // After the Int8 order value 1, a String tag (06) appears where the 01 that opens the item
    // should be.
    EXPECT_EQ(parseFailure(streamWithValue("\x0E\x02\x01\x06\x00\x00"s)), kInvalidPropertyValue);
}

// A claimed length far beyond the data must end in a read error, not in an
// allocation of the claimed size.
TEST(ComponentStreamParser, HugeLengthInASmallStreamFailsWithoutAllocatingIt) {
    // Tags 10, 12, 18 and 20 are the four values with a 4-byte length. The claimed lengths include
    // the maximum, the sign bit and the largest positive 32-bit value, and only sixteen bytes
    // follow each one.
    for (uint8_t tag : {uint8_t{10}, uint8_t{12}, uint8_t{18}, uint8_t{20}}) {
        for (uint32_t length : {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu}) {
            std::string value = std::string(1, static_cast<char>(tag)) + le32(length) + "only a few bytes";
            // Created fresh for each parse, so its largest allocation covers only that one
            // attempt. The attempt must stay under 16 MiB (16 << 20).
            LargestAllocation probe;
            EXPECT_EQ(parseFailure(streamWithValue(value)), kStreamReadError) << int(tag) << " " << length;
            EXPECT_LT(probe.bytes(), size_t{16} << 20) << int(tag) << " " << length;
        }
    }
}

TEST(ComponentStreamParser, DeepestAllowedNestingLoadsAndDeeperIsRefused) {
    // Builds a single chain in which each text box is the only child of the previous one. The tree
    // is depth levels below the root.
    auto chain = [](int depth) {
        ObjectNode root = mainForm({});
        ObjectNode* at = &root;
        for (int i = 0; i < depth; ++i) {
            at->children.push_back(object("TOrbTextBox", "B" + std::to_string(i)));
            at = &at->children.back();
        }
        return stringOfBytes(objectTreeToBytes(root));
    };
    // kMaxNesting levels below the root must still load, and one more must be refused as a format
    // error.
    EXPECT_EQ(parseFailure(chain(kMaxNesting)), "no failure");
    EXPECT_EQ(parseFailure(chain(kMaxNesting + 1)), kInvalidStreamFormat);
}

// Nesting that would exhaust the stack in a recursive reader ends in a clean error.
TEST(ComponentStreamParser, AbsurdNestingEndsInAnError) {
    // Each 0x01 byte opens a list that never closes, and the stream then ends. A format error is
    // expected rather than a read error, so the depth limit must stop the parse before the data
    // runs out.
    const size_t depth = 200000;
    EXPECT_EQ(parseFailure(streamWithValue(std::string(depth, '\x01'))), kInvalidStreamFormat);
    std::string collections;
    // Each group is a collection tag, the 01 that opens an item, and a property named "P", whose
    // value is the next collection. 25000 levels result.
    for (size_t i = 0; i < depth / 8; ++i) collections += "\x0E\x01\x01P"s;
    EXPECT_EQ(parseFailure(streamWithValue(collections)), kInvalidStreamFormat);
    std::string components = "TPF0";
    // Each group is a component with class "T", name "C" and no properties, whose child list
    // starts immediately with the next component.
    for (size_t i = 0; i < depth / 8; ++i) components += shortString("T") + shortString("C") + std::string(1, '\0');
    EXPECT_EQ(parseFailure(components), kInvalidStreamFormat);
}

// ---- the stream underneath ----------------------------------------------------

// Hands out at most a few bytes per read, as a slow or chunked source may.
class Trickle final : public Stream {
public:
    // bytes_ is declared before view_, so it is built first and view_ points into its buffer. This
    // depends on that declaration order.
    explicit Trickle(std::string bytes)
        : bytes_(std::move(bytes)), view_({reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size()}) {}
    size_t read(void* buffer, size_t count) override { return view_.read(buffer, std::min<size_t>(count, 3)); }
    int64_t seek(int64_t offset, SeekOrigin origin) override { return view_.seek(offset, origin); }
    int64_t size() override { return view_.size(); }

private:
    std::string bytes_;
    MemoryView view_;
};

// Reads forward only, like an inflating reader.
class ForwardOnly final : public Stream {
public:
    explicit ForwardOnly(std::string bytes)
        : bytes_(std::move(bytes)), view_({reinterpret_cast<const uint8_t*>(bytes_.data()), bytes_.size()}) {}
    size_t read(void* buffer, size_t count) override { return view_.read(buffer, count); }
    int64_t seek(int64_t offset, SeekOrigin origin) override {
        if (offset == 0 && origin == SeekOrigin::Current) return view_.position();
        throw StreamError("Invalid stream operation");
    }

private:
    std::string bytes_;
    MemoryView view_;
};

// Payloads of different sizes followed by different amounts of unrelated bytes. The view must end
// exactly at the component's last byte, whatever follows.
TEST(ComponentStreamParser, LeavesTheStreamRightAfterTheComponent) {
    for (size_t payload : {size_t{10}, size_t{5000}, size_t{70000}}) {
        std::string component = stringOfBytes(objectTreeToBytes(
            mainForm({prop("Picture.Data", binary(std::string(payload, 'p')))}, {object("TOrbButton", "B")})));
        for (size_t trailing : {size_t{0}, size_t{1}, size_t{4}, size_t{4103}}) {
            std::string after;
            // The letters cycle from a to z, so a misplaced read of the trailing data would show
            // in the comparison.
            for (size_t i = 0; i < trailing; ++i) after += static_cast<char>('a' + i % 26);
            std::string bytes = component + after;
            MemoryView view({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
            parseObjectTree(view);
            ASSERT_EQ(view.position(), static_cast<int64_t>(component.size())) << payload << "+" << trailing;
            std::string rest(trailing, '\0');
            // Asking for one byte more than remains must return exactly the trailing count. This
            // shows nothing after the component was skipped or consumed.
            EXPECT_EQ(view.read(rest.data(), trailing + 1), trailing);
            EXPECT_EQ(rest, after);
        }
    }
}

// The same tree parsed through three-byte reads must rewrite to identical bytes. The parse must
// also stop right before the appended "tail".
TEST(ComponentStreamParser, ShortReadsFromTheSourceChangeNothing) {
    std::vector<uint8_t> bytes = objectTreeToBytes(richTree());
    Trickle trickle(stringOfBytes(bytes) + "tail");
    ObjectNode back = parseObjectTree(trickle);
    EXPECT_EQ(objectTreeToBytes(back), bytes);
    EXPECT_EQ(trickle.position(), static_cast<int64_t>(bytes.size()));
}

// The forward-only source must parse when the component fills it exactly. When bytes follow the
// component, the parse must end in StreamError.
TEST(ComponentStreamParser, AForwardOnlySourceMustEndWithTheComponent) {
    std::string component = stringOfBytes(objectTreeToBytes(richTree()));
    ForwardOnly exact(component);
    EXPECT_NO_THROW(parseObjectTree(exact));
    ForwardOnly longer(component + "extra");
    EXPECT_THROW(parseObjectTree(longer), StreamError);
}

}  // namespace
}  // namespace orbtest
