#include "core/ClassInfo.h"

#include <algorithm>

#include "core/Text.h"

namespace orb {

std::optional<int> EnumType::indexOf(std::string_view ident) const {
    for (size_t i = 0; i < names.size(); ++i)
        if (equalsIgnoreCaseAscii(names[i], ident)) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int32_t> IdentMap::find(std::string_view ident) const {
    for (const auto& [name, value] : entries)
        if (equalsIgnoreCaseAscii(name, ident)) return value;
    return std::nullopt;
}

std::optional<std::string> IdentMap::nameOf(int32_t value) const {
    for (const auto& [name, v] : entries)
        if (v == value) return name;
    return std::nullopt;
}

namespace {

uint32_t foldedHash(std::string_view s) {
    uint32_t h = 2166136261u;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        h = (h ^ (c >= 'A' && c <= 'Z' ? c + 32u : c)) * 16777619u;
    }
    return h;
}

}  // namespace

// Every property a class has, its own and its parents', ordered by the hash
// of its case-folded name; among equal hashes the nearest class comes first,
// as the walk up the parents would find it.
class PropertyIndexSlot::Index {
public:
    explicit Index(const ClassInfo& info) {
        for (const ClassInfo* c = &info; c; c = c->parent)
            for (const PropInfo& p : c->properties)
                entries_.push_back({foldedHash(p.name), static_cast<uint32_t>(entries_.size()), &p});
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.hash != b.hash ? a.hash < b.hash : a.order < b.order;
        });
    }

    const PropInfo* find(std::string_view name) const {
        const uint32_t hash = foldedHash(name);
        auto it = std::lower_bound(entries_.begin(), entries_.end(), hash,
                                   [](const Entry& e, uint32_t h) { return e.hash < h; });
        for (; it != entries_.end() && it->hash == hash; ++it)
            if (equalsIgnoreCaseAscii(it->prop->name, name)) return it->prop;
        return nullptr;
    }

private:
    struct Entry {
        uint32_t hash;
        uint32_t order;  // nearest class first
        const PropInfo* prop;
    };
    std::vector<Entry> entries_;
};

PropertyIndexSlot::PropertyIndexSlot() = default;
PropertyIndexSlot::PropertyIndexSlot(const PropertyIndexSlot&) {}
PropertyIndexSlot::~PropertyIndexSlot() = default;

const PropertyIndexSlot::Index& PropertyIndexSlot::get(const ClassInfo& owner) const {
    std::call_once(built_, [&] { index_ = std::make_unique<Index>(owner); });
    return *index_;
}

// Reading a project looks up every property of every object by name: a walk
// comparing names without case was most of the time of reading a large one.
const PropInfo* ClassInfo::findProperty(std::string_view name) const { return propertyIndex.get(*this).find(name); }

bool ClassInfo::inheritsFrom(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->parent)
        if (c == &other) return true;
    return false;
}

std::vector<const PropInfo*> ClassInfo::allProperties() const {
    std::vector<const PropInfo*> out;
    if (parent) out = parent->allProperties();
    for (const auto& p : properties) out.push_back(&p);
    return out;
}

const EnumType& booleanType() {
    static const EnumType t{"Boolean", {"False", "True"}};
    return t;
}

}  // namespace orb
