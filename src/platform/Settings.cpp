/*
 * Keeps the settings in one in-memory map and mirrors it to a text file. The first read or change
 * loads the file; later reads are answered from the map, while a change updates the map and writes
 * the whole file out again. A line holds a type letter (i, f or s), a tab, the escaped key, a tab
 * and the value. Damaged lines are logged and skipped, so the others still load.
 */
#include "platform/Settings.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>
#include <variant>

#include "platform/Files.h"
#include "platform/Log.h"

namespace hh {
namespace {

using Value = std::variant<int, float, std::string>;

// `loaded` tells a file not yet read from one that held nothing. The transparent std::less<> lets
// a string_view be looked up without building a string.
struct Store {
    bool loaded = false;
    std::map<std::string, Value, std::less<>> values;
};

Store& store() {
    static Store s;
    return s;
}

std::string filePath() {
    return DataFolder::path() + "/settings.txt";
}

// Far more than the game's few dozen entries ever take.
constexpr size_t kMaxSettingsBytes = 1 << 20;

// Tabs, newlines and backslashes in keys and texts are escaped, one entry per line.
std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string unescape(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char n = s[++i];
        // A character other than t, n or r stands for itself, which is also how a doubled
        // backslash becomes a single one.
        out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    }
    return out;
}

void load() {
    Store& s = store();
    // Set before reading, so a missing or unreadable file is tried once and not again at every
    // lookup.
    s.loaded = true;
    s.values.clear();
    std::string why;
    auto bytes = readFile(filePath(), kMaxSettingsBytes, &why);
    if (!bytes) {
        // A missing file just means nothing has been saved yet, so it passes without a log line.
        if (fileExists(filePath()) || why != "no such file")
            Log::write("settings.txt cannot be read (" + why + "); using the defaults");
        return;
    }
    std::istringstream in(*bytes);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A file edited on another system may end its lines with CR LF; a CR the game wrote itself
        // is always escaped, so a bare one at the end is the line end's.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        size_t t1 = line.find('\t');
        // A missing first tab passes npos on, so the one test below catches either tab missing.
        // For type i, key volume and value 7, t1 is 1 and t2 is 8.
        size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos) {
            Log::write("settings.txt line " + std::to_string(number) + " is damaged; ignored");
            continue;
        }
        std::string_view type(line.data(), t1);
        std::string key = unescape(std::string_view(line).substr(t1 + 1, t2 - t1 - 1));
        std::string_view raw = std::string_view(line).substr(t2 + 1);
        if (type == "i") {
            int v = 0;
            auto r = std::from_chars(raw.data(), raw.data() + raw.size(), v);
            // The number must fill the whole field: in 12abc, from_chars reads 12 without an error
            // but stops at the a, so the entry is refused.
            if (r.ec == std::errc() && r.ptr == raw.data() + raw.size())
                s.values[key] = v;
            else
                Log::write("settings.txt: bad number for " + key + "; ignored");
        } else if (type == "f") {
            float v = 0;
            auto r = std::from_chars(raw.data(), raw.data() + raw.size(), v);
            if (r.ec == std::errc() && r.ptr == raw.data() + raw.size())
                s.values[key] = v;
            else
                Log::write("settings.txt: bad decimal for " + key + "; ignored");
        } else if (type == "s") {
            s.values[key] = unescape(raw);
        } else {
            Log::write("settings.txt line " + std::to_string(number) + " has an unknown type; ignored");
        }
    }
}

Store& loaded() {
    if (!store().loaded) load();
    return store();
}

// Writes whatever store() holds, so the file must have been loaded first; the setters and
// deleteKey see to that by going through loaded(). Otherwise an empty map would replace the saved
// entries.
void save() {
    std::string out;
    char buf[64];
    for (const auto& [key, value] : store().values) {
        if (const int* i = std::get_if<int>(&value)) {
            out += "i\t" + escape(key) + "\t" + std::to_string(*i) + "\n";
        } else if (const float* f = std::get_if<float>(&value)) {
            auto r = std::to_chars(buf, buf + sizeof buf, *f);  // shortest text that reads back exactly
            out += "f\t" + escape(key) + "\t" + std::string(buf, r.ptr) + "\n";
        } else {
            out += "s\t" + escape(key) + "\t" + escape(std::get<std::string>(value)) + "\n";
        }
    }
    writeFileAtomically(filePath(), out);
}

// Null both for a missing key and for one stored as another type, so getInt on a key last set with
// setFloat gives the fallback.
template <class T>
const T* find(std::string_view key) {
    auto& values = loaded().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

int Settings::getInt(std::string_view key, int fallback) {
    const int* v = find<int>(key);
    return v ? *v : fallback;
}

float Settings::getFloat(std::string_view key, float fallback) {
    const float* v = find<float>(key);
    return v ? *v : fallback;
}

std::string Settings::getString(std::string_view key, std::string_view fallback) {
    const std::string* v = find<std::string>(key);
    return v ? *v : std::string(fallback);
}

void Settings::setInt(std::string_view key, int value) {
    loaded().values[std::string(key)] = value;
    save();
}

void Settings::setFloat(std::string_view key, float value) {
    loaded().values[std::string(key)] = value;
    save();
}

void Settings::setString(std::string_view key, std::string_view value) {
    loaded().values[std::string(key)] = std::string(value);
    save();
}

void Settings::deleteKey(std::string_view key) {
    auto& values = loaded().values;
    auto it = values.find(key);
    // An absent key changes nothing, so the file is not rewritten.
    if (it == values.end()) return;
    values.erase(it);
    save();
}

void Settings::reload() {
    load();
}

}  // namespace hh
