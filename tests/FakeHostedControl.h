/*
 * Puts, gets and calls that code makes on a hosted control are recorded in one log vector that the
 * test owns. FakeHostedControl passes put, get and call to a single root FakeHostedObject. That
 * object, and every child made with addChild, appends to the same vector by reference, so the
 * vector must outlive all of them. Before the code under test runs, a test fills values, children,
 * results and failing on the objects, then compares the log line by line.
 */
#pragma once
// The tests' stand-in for a system component inside a hosted view: every member
// called is written down as one line ("put Movie=C:\a.swf", "call Play()",
// "get playState"), properties answer what the test stored, named members fail
// on request, and objects held by properties write to the same log with their
// property's name in front ("controls.call play()").
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hosts/HostedObject.h"

namespace orbtest {

// Booleans print as true or false, integers in decimal, wide strings in single quotes and objects
// as <object>. Any other alternative prints as <empty>, so an int 5 gives "5" and the text abc
// gives "'abc'".
inline std::wstring describe(const orb::HostedValue& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b ? L"true" : L"false";
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_wstring(*i);
    if (auto* s = std::get_if<std::wstring>(&v)) return L"'" + *s + L"'";
    if (std::holds_alternative<std::shared_ptr<orb::HostedObject>>(v)) return L"<object>";
    return L"<empty>";
}

class FakeHostedObject : public orb::HostedObject {
public:
    FakeHostedObject(std::vector<std::wstring>& log, std::wstring prefix) : log_(log), prefix_(std::move(prefix)) {}

    // The line is logged before the failure check, so a refused put still appears in the log, but
    // its value is not stored.
    bool put(std::string_view property, const orb::HostedValue& value) override {
        write(L"put " + wide(property) + L"=" + describe(value));
        if (fails(property)) return false;
        values[std::string(property)] = value;
        return true;
    }
    bool get(std::string_view property, orb::HostedValue& value) override {
        write(L"get " + wide(property));
        if (fails(property)) return false;
        // Children are looked up before plain values, so a property that has both answers with the
        // child object.
        auto child = children.find(std::string(property));
        if (child != children.end()) {
            value = child->second;
            return true;
        }
        auto found = values.find(std::string(property));
        // A property that was never set reports failure and leaves the caller's value untouched.
        if (found == values.end()) return false;
        value = found->second;
        return true;
    }
    bool call(std::string_view method, std::initializer_list<orb::HostedValue> arguments,
              orb::HostedValue* result) override {
        std::wstring line = L"call " + wide(method) + L"(";
        // A comma is added only once the line no longer ends in the opening bracket, so two
        // arguments 3 and 'a' log as "call Seek(3,'a')".
        for (const auto& a : arguments) line += (line.back() == L'(' ? L"" : L",") + describe(a);
        write(line + L")");
        if (fails(method)) return false;
        // The key is the method name followed by its integer arguments written one after another,
        // with other arguments left out. So item(0) looks up "item0", and item(1,2) and item(12)
        // both look up "item12".
        auto answer = results.find(std::string(method) + describeArgs(arguments));
        // With no result pointer or no stored answer, the result is left as it was and the call
        // still succeeds.
        if (result && answer != results.end()) *result = answer->second;
        return true;
    }

    // A property holding an object that writes to the same log.
    std::shared_ptr<FakeHostedObject> addChild(const std::string& property) {
        // Prefixes nest: a child "x" of the child "controls" logs its lines as "controls.x.call
        // ...".
        auto child = std::make_shared<FakeHostedObject>(log_, prefix_ + wide(property) + L".");
        // Adding a child under a name already used replaces the earlier child for later gets.
        children[property] = child;
        return child;
    }

    std::map<std::string, orb::HostedValue> values;
    std::map<std::string, std::shared_ptr<FakeHostedObject>> children;
    // What a method answers, by its name and arguments ("item0").
    std::map<std::string, orb::HostedValue> results;
    // The transparent comparator lets fails look up a string_view without building a std::string.
    std::set<std::string, std::less<>> failing;

protected:
    void write(const std::wstring& line) { log_.push_back(prefix_ + line); }

private:
    static std::wstring wide(std::string_view s) { return std::wstring(s.begin(), s.end()); }
    static std::string describeArgs(std::initializer_list<orb::HostedValue> arguments) {
        std::string s;
        for (const auto& a : arguments)
            if (auto* i = std::get_if<int32_t>(&a)) s += std::to_string(*i);
        return s;
    }
    bool fails(std::string_view member) const { return failing.find(member) != failing.end(); }

    std::vector<std::wstring>& log_;
    std::wstring prefix_;
};

class FakeHostedControl final : public orb::HostedControl {
public:
    explicit FakeHostedControl(std::vector<std::wstring>& log)
        : object(std::make_shared<FakeHostedObject>(log, L"")), log_(log) {}
    bool put(std::string_view p, const orb::HostedValue& v) override { return object->put(p, v); }
    bool get(std::string_view p, orb::HostedValue& v) override { return object->get(p, v); }
    bool call(std::string_view m, std::initializer_list<orb::HostedValue> a, orb::HostedValue* r) override {
        return object->call(m, a, r);
    }
    // The call is logged whatever the outcome, and the test chooses the outcome through recreates.
    bool recreate() override {
        log_.push_back(L"recreate");
        return recreates;
    }
    void show() override { log_.push_back(L"show"); }

    std::shared_ptr<FakeHostedObject> object;
    bool recreates = true;

private:
    std::vector<std::wstring>& log_;
};

}  // namespace orbtest
