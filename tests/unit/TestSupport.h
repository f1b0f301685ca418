/*
 * Tests build component trees and Values with these builders and turn them into the binary
 * component stream with objectTreeToBytes. readInto then reads that stream into a main window,
 * using a registry that RegisterControlClasses fills once. After the read, component<T> finds
 * children by name and readBack follows published properties by dotted path. expectPublished,
 * expectIdentifiers and expectClamped check class tables, and sameValue compares Values field by
 * field. The usual order is: build a tree, readInto or readProject, then inspect.
 */
#pragma once
// Small builders for component streams and a main window prepared the way
// start-up prepares it, shared by the native unit tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include "app/ControlClasses.h"
#include "app/OrbForm.h"
#include "core/ComponentReader.h"
#include "core/ComponentStream.h"
#include "core/Errors.h"
#include "core/Stream.h"
#include "core/TextForm.h"

namespace orb {

// Readable values in failure messages: the text form already prints every tag.
inline void PrintTo(const Value& v, std::ostream* os) {
    // The value is wrapped in a throwaway object of class T with one property V, so the text-form
    // printer can render it. GoogleTest finds PrintTo through argument-dependent lookup because it
    // is declared in namespace orb.
    ObjectNode holder;
    holder.header.className = "T";
    holder.properties.push_back(makeNamed("V", v));
    *os << "[tag " << static_cast<int>(v.tag) << "] " << objectTreeToText(holder);
}

}  // namespace orb

namespace orbtest {

using namespace orb;

// Only the tag is set; each builder below then fills the one field its tag uses and leaves the
// rest at their defaults.
inline Value tagged(ValueTag tag) {
    Value v;
    v.tag = tag;
    return v;
}
inline Value intOf(ValueTag tag, int64_t n) {
    Value v = tagged(tag);
    v.integer = n;
    return v;
}
inline Value realOf(ValueTag tag, double d) {
    Value v = tagged(tag);
    v.real = d;
    return v;
}
inline Value bytesOf(ValueTag tag, std::string bytes) {
    Value v = tagged(tag);
    v.bytes = std::move(bytes);
    return v;
}
// These three differ only in tag; the bytes are stored as given, with no conversion.
inline Value str(std::string s) { return bytesOf(ValueTag::String, std::move(s)); }
inline Value lstr(std::string s) { return bytesOf(ValueTag::LString, std::move(s)); }
inline Value utf8(std::string s) { return bytesOf(ValueTag::Utf8String, std::move(s)); }
inline Value ident(std::string s) { return Value::ofIdent(std::move(s)); }
inline Value wstr(std::wstring s) { return Value::ofWide(std::move(s)); }
inline Value binary(std::string s) { return Value::ofBinary(std::move(s)); }
inline Value boolean(bool b) { return Value::ofBool(b); }
inline Value nil() { return tagged(ValueTag::Nil); }
inline Value setOf(std::vector<std::string> members) {
    Value v = tagged(ValueTag::Set);
    v.set = std::move(members);
    return v;
}
inline Value listOf(std::vector<Value> items) {
    Value v = tagged(ValueTag::List);
    v.list = std::move(items);
    return v;
}

inline NamedValue prop(std::string name, Value v) { return makeNamed(std::move(name), std::move(v)); }

// When an index is given it becomes the only entry of it.index; otherwise the index stays empty.
inline CollectionItem item(std::vector<NamedValue> props, std::optional<Value> index = std::nullopt) {
    CollectionItem it;
    if (index) it.index.push_back(*index);
    it.properties = std::move(props);
    return it;
}
inline Value collectionOf(std::vector<CollectionItem> items) {
    Value v = tagged(ValueTag::Collection);
    v.items = std::move(items);
    return v;
}

inline ObjectNode object(std::string className, std::string name, std::vector<NamedValue> props = {},
                         std::vector<ObjectNode> children = {}) {
    ObjectNode n;
    n.header.className = std::move(className);
    n.header.name = std::move(name);
    n.properties = std::move(props);
    n.children = std::move(children);
    return n;
}
inline ObjectNode mainForm(std::vector<NamedValue> props, std::vector<ObjectNode> children = {}) {
    return object("TfrmMain", "frmMain", std::move(props), std::move(children));
}

// Least significant byte first: 14 gives the bytes 0E 00 00 00.
inline std::string le32(uint32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}
// One length byte comes before the text, so "abc" becomes "\x03abc".
inline std::string shortString(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }
inline std::vector<uint8_t> bytesOfString(const std::string& s) { return {s.begin(), s.end()}; }
inline std::string stringOfBytes(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }

// The registry start-up fills before reading a project.
inline const ClassRegistry& controlRegistry() {
    // A function-local static is built on the first call and then shared by every test in the
    // process.
    static const ClassRegistry registry = [] {
        ClassRegistry r;
        RegisterControlClasses(r);
        return r;
    }();
    return registry;
}

inline std::unique_ptr<TfrmMain> newMainWindow() { return std::make_unique<TfrmMain>(nullptr); }

inline void readInto(Component& root, const std::vector<uint8_t>& bytes,
                     const ClassRegistry& registry = controlRegistry()) {
    // The view reads from bytes in place, so bytes must stay alive until readComponentStream
    // returns.
    MemoryView view(bytes);
    readComponentStream(view, root, registry);
}
inline void readInto(Component& root, const ObjectNode& tree, const ClassRegistry& registry = controlRegistry()) {
    // The tree goes through the same binary reader as real stream bytes, because it is serialised
    // first.
    readInto(root, objectTreeToBytes(tree), registry);
}

// A main window read from the text form with start-up's registry.
inline std::unique_ptr<TfrmMain> readProject(const std::string& text) {
    auto form = newMainWindow();
    // The text form is parsed into a tree, which then goes through the tree overload of readInto.
    readInto(*form, parseTextForm(text));
    return form;
}

// The component of that name and class; throws when there is none.
template <class T>
T& component(Component& root, const std::string& name) {
    // dynamic_cast gives null both when the name is missing and when the class differs; both cases
    // raise the same logic_error.
    auto* found = dynamic_cast<T*>(root.findComponent(name));
    if (!found) throw std::logic_error("no " + name + " of the expected class");
    return *found;
}

// The message of the read's failure; empty when the read succeeds.
inline std::string readFailure(Component& root, const ObjectNode& tree,
                               const ClassRegistry& registry = controlRegistry()) {
    // Only ReadError is turned into a message; any other exception still reaches the test.
    try {
        readInto(root, tree, registry);
    } catch (const ReadError& e) {
        return e.what();
    }
    return {};
}

// A published value, reached the way the reader reaches it (dotted path).
inline Scalar readBack(Persistent& object, std::string_view path) {
    // For "Font.Size" the loop finds Font, follows p->object to the owned font and drops "Font.".
    // It then finds Size and returns its get. A missing name at any level throws.
    Persistent* target = &object;
    for (;;) {
        size_t dot = path.find('.');
        const PropInfo* p = target->classInfo().findProperty(path.substr(0, dot));
        if (!p) throw std::logic_error("no property " + std::string(path));
        if (dot == std::string_view::npos) return p->get(*target);
        target = p->object(*target);
        path.remove_prefix(dot + 1);
    }
}

// One row of a class's published table as a test expects it: the name, the
// kind and what a new object reports (objects: the owned object's class).
struct Published {
    // initial is checked only for rows that are neither Object nor Event; an empty objectClass
    // skips the class check.
    std::string name;
    PropKind kind;
    Scalar initial = {};
    std::string objectClass = {};
};

// Every row exists in the object's table (its own or inherited) with that kind
// and, read from the new object, that value.
inline void expectPublished(Persistent& fresh, const std::vector<Published>& rows) {
    const ClassInfo& info = fresh.classInfo();
    for (const Published& row : rows) {
        // Each failure below is labelled with class.property, so a failing row in a long table can
        // be identified.
        SCOPED_TRACE(info.name + "." + row.name);
        const PropInfo* p = info.findProperty(row.name);
        // An ASSERT failure returns from this helper, so rows after a missing property go
        // unchecked.
        ASSERT_NE(p, nullptr) << "not published";
        EXPECT_EQ(static_cast<int>(p->kind), static_cast<int>(row.kind));
        if (row.kind == PropKind::Object) {
            ASSERT_TRUE(p->object);
            Persistent* owned = p->object(fresh);
            ASSERT_NE(owned, nullptr);
            if (!row.objectClass.empty()) {
                EXPECT_EQ(owned->classInfo().name, row.objectClass);
            }
        } else if (row.kind != PropKind::Event) {
            ASSERT_TRUE(p->get);
            EXPECT_TRUE(p->get(fresh) == row.initial);
        }
    }
}

// An enumeration's identifiers in ordinal order.
inline void expectIdentifiers(const EnumType& type, const std::vector<std::string>& names) {
    EXPECT_EQ(type.names, names) << type.name;
    // Each identifier's ordinal must equal its position in the list, so the list order is part of
    // the expectation.
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(type.indexOf(names[i]), static_cast<int>(i)) << names[i];
}

// Setting each value through the table reads back the clamped one.
inline void expectClamped(Persistent& object, std::string_view name,
                          const std::vector<std::pair<int64_t, int64_t>>& setAndRead) {
    const PropInfo* p = object.classInfo().findProperty(name);
    ASSERT_NE(p, nullptr) << name;
    for (auto [set, read] : setAndRead) {
        // The value goes through the table's setter, and the getter must then hold an int64_t;
        // otherwise std::get throws bad_variant_access.
        p->set(object, Scalar{set});
        EXPECT_EQ(std::get<int64_t>(p->get(object)), read) << name << " set to " << set;
    }
}

// Declared first because sameProperties and sameValue call each other for nested collections.
inline bool sameValue(const Value& a, const Value& b);

inline bool sameProperties(const std::vector<NamedValue>& a, const std::vector<NamedValue>& b) {
    if (a.size() != b.size()) return false;
    // Names and values are compared pairwise by position, so the same properties in a different
    // order count as different.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || !sameValue(a[i].get(), b[i].get())) return false;
    return true;
}

inline bool sameValue(const Value& a, const Value& b) {
    if (a.tag != b.tag || a.integer != b.integer || a.bytes != b.bytes || a.wide != b.wide || a.set != b.set)
        return false;
    // Comparing the bits makes two NaNs with equal bits match, while 0.0 and -0.0 differ.
    if (std::memcmp(&a.real, &b.real, sizeof a.real) != 0) return false;
    if (a.list.size() != b.list.size() || a.items.size() != b.items.size()) return false;
    for (size_t i = 0; i < a.list.size(); ++i)
        if (!sameValue(a.list[i], b.list[i])) return false;
    for (size_t i = 0; i < a.items.size(); ++i) {
        const auto& x = a.items[i];
        const auto& y = b.items[i];
        if (x.index.size() != y.index.size()) return false;
        // Only the first index entry is compared; item() never stores more than one.
        if (!x.index.empty() && !sameValue(x.index[0], y.index[0])) return false;
        if (!sameProperties(x.properties, y.properties)) return false;
    }
    return true;
}

}  // namespace orbtest
