/*
 * Keeps each owner's components in insertion order, plus a name index keyed by upper-cased ASCII
 * names. setName, destroyComponent and findComponent keep that index in step, so names stay unique
 * within an owner whatever their letter case. The file also builds the class descriptions for
 * Persistent and Component, and a registry that maps exact class names to descriptions.
 */
#include "core/Component.h"

#include <algorithm>

#include "core/Errors.h"
#include "core/Text.h"

namespace orb {

namespace {
// Upper-cases only ASCII letters, so "Button1" and "BUTTON1" share a key; 'a' (97) minus 32 gives
// 'A' (65).
std::string nameKey(std::string_view name) {
    std::string key(name);
    for (auto& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return key;
}
}  // namespace

bool Persistent::readDefinedProperty(std::string_view, const Value&) { return false; }

const ClassInfo& Persistent::staticClass() {
    static const ClassInfo info{"TPersistent", nullptr, {}, {}};
    return info;
}

const ClassInfo& Component::staticClass() {
    // Built once, on the first call: Component's description extends Persistent's with the Name
    // and Tag accessors.
    static const ClassInfo info = [] {
        ClassBuilder<Component> b("TComponent", &Persistent::staticClass());
        b.accessor("Name", PropKind::AnsiString, &Component::name, &Component::setName);
        b.accessor("Tag", PropKind::Integer, &Component::tag, &Component::setTag);
        return b.build();
    }();
    return info;
}

// The index holds raw pointers into components_, so it is emptied before those objects are
// destroyed.
Component::~Component() {
    // Last created goes first, as a stack of dependencies would.
    byName_.clear();
    while (!components_.empty()) components_.pop_back();
}

// A letter or underscore first, then letters, digits or underscores; "_a1" passes, while "1a" and
// "" fail.
bool isValidIdent(std::string_view name) {
    if (name.empty()) return false;
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!alpha(name[0])) return false;
    return std::all_of(name.begin() + 1, name.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

void Component::setName(const std::string& name) {
    // Returns early only on an exact match; a rename that changes only letter case goes on and
    // re-indexes under the new key.
    if (equalsIgnoreCaseAscii(name, name_) && name == name_) return;
    if (!name.empty() && !isValidIdent(name)) throw ReadError("''" + name + "'' is not a valid component name");
    // The clash check ignores case, and finding this same component (a case-only rename) is not a
    // clash.
    if (owner_ && !name.empty()) {
        Component* other = owner_->findComponent(name);
        if (other && other != this) throw ReadError("A component named " + name + " already exists");
    }
    if (owner_) {
        auto& index = owner_->byName_;
        if (!name_.empty()) {
            auto it = index.find(nameKey(name_));
            if (it != index.end() && it->second == this) index.erase(it);
        }
        if (!name.empty()) index[nameKey(name)] = this;
    }
    // Set after the index is updated, so a throw above leaves both the name and the index
    // unchanged.
    name_ = name;
}

// Does not touch the name index: a component is found by name only after setName runs with this
// component as its owner.
Component& Component::insertComponent(std::unique_ptr<Component> component) {
    components_.push_back(std::move(component));
    return *components_.back();
}

void Component::destroyComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(), [&](auto& c) { return c.get() == component; });
    if (it == components_.end()) return;
    // Moved out first so the component stays alive while its name entry is removed; it is
    // destroyed on return. Unknown pointers are ignored.
    std::unique_ptr<Component> doomed = std::move(*it);
    components_.erase(it);
    auto named = byName_.find(nameKey(doomed->name()));
    if (named != byName_.end() && named->second == component) byName_.erase(named);
}

Component* Component::findComponent(std::string_view name) const {
    if (name.empty()) return nullptr;
    auto it = byName_.find(nameKey(name));
    return it == byName_.end() ? nullptr : it->second;
}

const std::vector<std::string>& Component::publishedMethods() const {
    static const std::vector<std::string> none;
    return none;
}

bool Component::readDefinedProperty(std::string_view name, const Value& value) {
    // Designer position of a non-visual component; meaningless at run time.
    if (name == "Left" || name == "Top") {
        if (!value.isInteger()) throw ReadError(kInvalidPropertyValue);
        return true;
    }
    return Persistent::readDefinedProperty(name, value);
}

// Stores the pointer keyed by the description's name; a later add under the same name replaces the
// earlier one.
void ClassRegistry::add(const ClassInfo& info) { classes_[info.name] = &info; }

const ClassInfo* ClassRegistry::find(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassRegistry::all() const {
    std::vector<const ClassInfo*> out;
    for (const auto& [name, info] : classes_) out.push_back(info);
    return out;
}

}  // namespace orb
