/*
 * Reads a component's fields by name as text and compares them with an expected word. A
 * component's inspect method offers its fields one after another to a Finder, which notes each
 * name and keeps the value of the first that matches. FieldReader makes a new Finder for every
 * request and turns what it kept into the answer.
 */
#include "platform/Inspector.h"

#include "platform/NumberFormat.h"

namespace hh {
namespace {

// Escapes quotes and backslashes so that list items stay distinct: the items a and b"c are written
// as ["a","b\"c"].
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Finds one field by name and keeps its text, plus how a scenario's word is compared with it.
class Finder : public Inspector {
public:
    explicit Finder(std::string_view wanted) : wanted_(wanted) {}

    // `none` doubles as "not found yet"; the others choose how `matches` compares.
    enum class Kind { none, floating, doubling, whole, text };
    Kind kind = Kind::none;
    std::string text;
    double number = 0;
    std::vector<std::string> seen;

    void field(std::string_view name, float& v) override {
        if (take(name)) set(Kind::floating, NumberFormat::general(v), v);
    }
    void field(std::string_view name, double& v) override {
        if (take(name)) set(Kind::doubling, NumberFormat::general(v), v);
    }
    void field(std::string_view name, int& v) override {
        if (take(name)) set(Kind::whole, NumberFormat::general(static_cast<int64_t>(v)), v);
    }
    void field(std::string_view name, bool& v) override {
        // Booleans count as text, so only "true" or "false" can match, not 1 or 0.
        if (take(name)) set(Kind::text, v ? "true" : "false", 0);
    }
    void field(std::string_view name, std::string& v) override {
        if (take(name)) set(Kind::text, v, 0);
    }
    void field(std::string_view name, std::optional<std::string>& v) override {
        if (take(name)) set(Kind::text, v ? *v : "null", 0);
    }
    void field(std::string_view name, std::vector<float>& v) override {
        if (!take(name)) return;
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i)
            s += (i ? "," : "") + NumberFormat::general(v[i]);
        set(Kind::text, s + "]", 0);
    }
    void field(std::string_view name, std::vector<std::string>& v) override {
        if (!take(name)) return;
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i)
            s += (i ? "," : "") + quoted(v[i]);
        set(Kind::text, s + "]", 0);
    }

private:
    bool take(std::string_view name) {
        // Noted before the test, so `seen` lists every offered field, wanted or not.
        seen.emplace_back(name);
        return kind == Kind::none && name == wanted_;
    }
    void set(Kind k, std::string t, double n) {
        kind = k;
        text = std::move(t);
        number = n;
    }
    // Only a view: the caller's string must outlive the Finder.
    std::string_view wanted_;
};

}  // namespace

std::optional<std::string> FieldReader::read(Component& component, std::string_view field) {
    Finder f(field);
    component.inspect(f);
    if (f.kind == Finder::Kind::none) return std::nullopt;
    return f.text;
}

std::optional<bool> FieldReader::matches(Component& component, std::string_view field,
                                         const std::string& expected, std::string& found) {
    Finder f(field);
    component.inspect(f);
    // No such field is told apart from a mismatch, and `found` is left untouched.
    if (f.kind == Finder::Kind::none) return std::nullopt;
    found = f.text;
    if (f.text == expected) return true;
    if (f.kind == Finder::Kind::text) return false;
    std::optional<double> want = NumberFormat::parseDouble(expected);
    if (!want) return false;
    switch (f.kind) {
        case Finder::Kind::floating:
            // Both sides are narrowed to float. A field of 0.1f widens to about 0.1000000015,
            // which would not equal the parsed 0.1 as a double.
            return static_cast<float>(*want) == static_cast<float>(f.number);
        case Finder::Kind::doubling:
            return *want == f.number;
        default:
            // Compared as numbers, so "3.0" matches a whole field of 3 even though the texts
            // differ.
            return *want == f.number;
    }
}

std::vector<std::string> FieldReader::names(Component& component) {
    Finder f({});
    component.inspect(f);
    return f.seen;
}

}  // namespace hh
