/*
 * Turns a save record into JSON text and back by walking the member table, so neither direction
 * names a field of the record itself. dump writes one line per table entry, with valueText
 * choosing the form by the entry's kind; member uses the same helper for a single entry. parse
 * runs in two passes: it first refuses names the table does not hold, then looks up each table
 * entry in the document, checks its kind and stores it through the entry's field pointer. The
 * first problem found ends the parse with a reason in `error`.
 */
#include "progress/SaveJson.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "progress/SaveMembers.h"

namespace {

std::string floatText(float f) {
    if (!std::isfinite(f)) return "null";
    // std::to_chars would give "-0" here, which the JSON parser takes for the integer 0 and so
    // drops the sign; "-0.0" is read as a floating number and keeps it.
    if (f == 0 && std::signbit(f)) return "-0.0";
    char buf[32];
    // The shortest form of a float, such as "0.1" or "-1.1754944e-38", is far below 32 characters,
    // so the conversion cannot run out of room and `ec` needs no check.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    (void)ec;
    return std::string(buf, end);
}

// A JSON number as a save's float: finite and within the float's range. Otherwise none, with what is
// wrong with it in `why`.
std::optional<float> floatValue(const nlohmann::json& v, std::string& why) {
    if (v.is_null()) {
        why =
            "null (a number that was not finite, NaN or an infinity, when the save was dumped); give it a "
            "number";
        return std::nullopt;
    }
    if (!v.is_number()) {
        why = "not a number";
        return std::nullopt;
    }
    const double d = v.get<double>();
    // The range is tested on the double, before the cast, because converting a double beyond the
    // float's range is undefined behaviour.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        why = "out of range: a save's number lies between -3.4e38 and 3.4e38";
        return std::nullopt;
    }
    return static_cast<float>(d);
}

std::string stringText(const std::string& s) {
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string valueText(const PlayerData& r, const SaveMember& m) {
    std::string out;
    switch (m.kind) {
        case SaveMemberKind::Int32:
            return std::to_string(r.*m.int32Field);
        case SaveMemberKind::Single:
            return floatText(r.*m.singleField);
        case SaveMemberKind::Boolean:
            return (r.*m.booleanField) ? "true" : "false";
        case SaveMemberKind::String: {
            const auto& s = r.*m.stringField;
            // An absent string gives null and an empty one gives "", so the two stay distinct when
            // parse reads them back.
            return s ? stringText(*s) : "null";
        }
        case SaveMemberKind::List: {
            out = "[";
            // A list pointer that is not set prints as [], the same as an empty list.
            if (const auto& l = r.*m.listField)
                for (size_t i = 0; i < l->size(); ++i)
                    out += (i ? ", " : "") + ((*l)[i] ? stringText(*(*l)[i]) : std::string("null"));
            return out + "]";
        }
        case SaveMemberKind::Floats: {
            out = "[";
            if (const auto& a = r.*m.floatsField)
                for (size_t i = 0; i < a->size(); ++i)
                    out += (i ? ", " : "") + floatText((*a)[i]);
            return out + "]";
        }
    }
    return out;
}

}  // namespace

std::string SaveJson::dump(const PlayerData& record, const std::vector<uint8_t>& order) {
    std::string out = "{\n";
    const auto& members = saveMembers();
    for (size_t i = 0; i < members.size(); ++i) {
        // `order` counts only when it has one entry per member; its entries must then be indexes
        // into the table. With order {2, 0, ...} the first line shows members[2] and the second
        // members[0].
        const SaveMember& m = members[order.size() == members.size() ? order[i] : i];
        out += "  " + stringText(std::string(m.name)) + ": " + valueText(record, m);
        // JSON allows no comma after the last member.
        out += i + 1 < members.size() ? ",\n" : "\n";
    }
    return out + "}\n";
}

std::optional<std::string> SaveJson::member(const PlayerData& record, std::string_view name) {
    for (const SaveMember& m : saveMembers())
        if (m.name == name) return valueText(record, m);
    return std::nullopt;
}

std::optional<PlayerData> SaveJson::parse(std::string_view text, std::string& error) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The parser's own words say where, and what (a number too large for any float included).
        error = std::string("not JSON: ") + e.what();
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        bool known = false;
        for (const SaveMember& m : saveMembers())
            known = known || m.name == it.key();
        if (!known) {
            // The name as JSON writes it, so a name holding a line break still gives one line.
            std::string shown = stringText(it.key());
            // Long names are cut to 77 bytes plus "...", 80 in total.
            if (shown.size() > 80) {
                size_t cut = 77;
                // Steps back while the first dropped byte is a UTF-8 continuation byte, so that no
                // character is split. For a two-byte character at 76 and 77, shown[77] is a
                // continuation byte and the cut moves to 76.
                while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80)
                    --cut;
                shown = shown.substr(0, cut) + "...";
            }
            error = "unknown member " + shown;
            return std::nullopt;
        }
    }
    PlayerData r;
    for (const SaveMember& m : saveMembers()) {
        std::string name(m.name);
        auto it = doc.find(name);
        if (it == doc.end()) {
            error = "member " + name + " is missing";
            return std::nullopt;
        }
        const nlohmann::json& v = *it;
        auto bad = [&](const char* what) {
            error = "member " + name + " is not " + what;
            return std::nullopt;
        };
        switch (m.kind) {
            case SaveMemberKind::Int32: {
                // A number written with a fraction or exponent, even 1.0, is a floating number to
                // the parser and is refused here.
                if (!v.is_number_integer()) return bad("a whole number");
                int64_t n = v.get<int64_t>();
                // Tested in 64 bits, before the narrowing: 2147483648 is refused, not wrapped to a
                // negative value.
                if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
                    return bad("a 32-bit whole number");
                r.*m.int32Field = static_cast<int32_t>(n);
                break;
            }
            case SaveMemberKind::Single: {
                std::string why;
                std::optional<float> f = floatValue(v, why);
                if (!f) {
                    error = "member " + name + " is " + why;
                    return std::nullopt;
                }
                r.*m.singleField = *f;
                break;
            }
            case SaveMemberKind::Boolean:
                if (!v.is_boolean()) return bad("true or false");
                r.*m.booleanField = v.get<bool>();
                break;
            case SaveMemberKind::String:
                if (v.is_null())
                    r.*m.stringField = std::nullopt;
                else if (v.is_string())
                    r.*m.stringField = v.get<std::string>();
                else
                    return bad("a string or null");
                break;
            case SaveMemberKind::List: {
                if (!v.is_array()) return bad("a list of strings");
                // A new list per member, so two members of a parsed record do not share one even
                // when their contents are equal.
                auto list = newStringList();
                for (const auto& e : v) {
                    if (e.is_null())
                        list->push_back(std::nullopt);
                    else if (e.is_string())
                        list->push_back(e.get<std::string>());
                    else
                        return bad("a list of strings (or nulls)");
                }
                r.*m.listField = list;
                break;
            }
            case SaveMemberKind::Floats: {
                if (!v.is_array() || v.size() != 10) return bad("a list of ten numbers");
                // Starts empty and grows by one per number, so its size doubles as the index in
                // the message: a bad third number is reported as element 2.
                auto array = newFloatArray(0);
                for (const auto& e : v) {
                    std::string why;
                    std::optional<float> f = floatValue(e, why);
                    if (!f) {
                        error =
                            "element " + std::to_string(array->size()) + " of member " + name + " is " + why;
                        return std::nullopt;
                    }
                    array->push_back(*f);
                }
                r.*m.floatsField = array;
                break;
            }
        }
    }
    return r;
}
