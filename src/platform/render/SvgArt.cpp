/*
 * Prepares SVG text for rasterizing by editing its tags directly, without a full XML parser.
 * info() loads an asset once, rewrites its gradients, finds its natural size and caches the
 * result, failures included. resized() then takes such source and gives it a new root tag for the
 * wanted pixel size. The helpers return views into the text they are given, so those views last
 * only as long as that text stays unchanged.
 */
#include "platform/render/SvgArt.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <mutex>
#include <unordered_map>

#include "platform/Files.h"
#include "platform/Log.h"

namespace hh {
namespace {

// The value of attribute `name` in the root tag, or empty.
std::string_view attribute(std::string_view tag, std::string_view name) {
    size_t pos = 0;
    while ((pos = tag.find(name, pos)) != std::string_view::npos) {
        // The name must start the tag or follow white space, so looking for "width" skips the end
        // of "stroke-width".
        bool boundary = pos == 0 || tag[pos - 1] == ' ' || tag[pos - 1] == '\n' || tag[pos - 1] == '\t' ||
                        tag[pos - 1] == '\r';
        size_t eq = pos + name.size();
        while (eq < tag.size() && tag[eq] == ' ')
            ++eq;
        if (boundary && eq < tag.size() && tag[eq] == '=') {
            size_t q = eq + 1;
            while (q < tag.size() && tag[q] == ' ')
                ++q;
            if (q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
                size_t end = tag.find(tag[q], q + 1);
                if (end != std::string_view::npos) return tag.substr(q + 1, end - q - 1);
            }
        }
        // Not a match: go on searching after it. An absent attribute and an empty one both give an
        // empty result.
        pos += name.size();
    }
    return {};
}

bool number(std::string_view s, float& out) {
    while (!s.empty() && (s.front() == ' ' || s.front() == ','))
        s.remove_prefix(1);
    // Parsing stops at the first character that is not part of the number, so "64px" gives 64.
    // from_chars skips no leading blanks, hence the loop above.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc();
}

// The root <svg ...> tag: [begin, end) of its attributes.
bool rootTag(std::string_view src, size_t& begin, size_t& end) {
    size_t at = src.find("<svg");
    if (at == std::string_view::npos) return false;
    begin = at + 4;
    end = src.find('>', begin);
    if (end == std::string_view::npos) return false;
    // Leaves the slash of a self-closing tag outside the range, so it is not taken for an
    // attribute and resized() copies it back with the rest.
    if (end > begin && src[end - 1] == '/') --end;
    return true;
}

bool viewBox(std::string_view tag, float vb[4]) {
    std::string_view v = attribute(tag, "viewBox");
    if (v.empty()) return false;
    // Takes four numbers parted by spaces or commas: "0 0 64 32" gives 0, 0, 64, 32. On failure vb
    // may already be partly filled.
    for (int i = 0; i < 4; ++i) {
        while (!v.empty() && (v.front() == ' ' || v.front() == ','))
            v.remove_prefix(1);
        auto r = std::from_chars(v.data(), v.data() + v.size(), vb[i]);
        if (r.ec != std::errc()) return false;
        v.remove_prefix(static_cast<size_t>(r.ptr - v.data()));
    }
    return true;
}

// Rewrites one gradient tag's coordinate attributes from fractions to percentages.
void percentCoordinates(std::string& tag) {
    static constexpr std::string_view kNames[] = {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"};
    for (std::string_view name : kNames) {
        // Looked up afresh for each name, because the replace below may move the string and leave
        // older views dangling.
        std::string_view value = attribute(tag, name);
        if (value.empty() || value.back() == '%') continue;
        float v = 0;
        auto r = std::from_chars(value.data(), value.data() + value.size(), v);
        if (r.ec != std::errc() || r.ptr != value.data() + value.size()) continue;  // units given: keep
        // The value is a view into tag, so the pointer difference is its offset there. With "0.25"
        // the text written in its place is "25%".
        const size_t at = static_cast<size_t>(value.data() - tag.data());
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g%%", static_cast<double>(v) * 100);
        tag.replace(at, value.size(), buf);
    }
}

}  // namespace

std::string SvgArt::boxGradientsAsPercent(std::string_view src) {
    std::string out;
    out.reserve(src.size() + 64);
    size_t i = 0;
    while (i < src.size()) {
        const size_t linear = src.find("<linearGradient", i), radial = src.find("<radialGradient", i);
        // npos is the largest size_t, so the minimum is the nearer gradient, or npos when neither
        // kind is left.
        const size_t at = std::min(linear, radial);
        if (at == std::string_view::npos) break;
        const size_t end = src.find('>', at);
        if (end == std::string_view::npos) break;
        out.append(src.substr(i, at - i));
        std::string tag(src.substr(at, end - at));
        // Gradient coordinates are fractions of the shape's box unless userSpaceOnUse is given, so
        // 0.5 and 50% mean the same there. In user space they are plain lengths and must stay as
        // they are.
        if (attribute(tag, "gradientUnits") != "userSpaceOnUse") percentCoordinates(tag);
        out += tag;
        // Continues at the '>' itself, which is copied with the next piece. After a break, the
        // rest of the source is appended unchanged.
        i = end;
    }
    out.append(src.substr(i));
    return out;
}

std::string SvgArt::assetPath(std::string_view name) {
    return AssetFolder::path() + "/" + std::string(name);
}

bool SvgArt::naturalSize(std::string_view src, Vec2& size) {
    size_t b, e;
    if (!rootTag(src, b, e)) return false;
    std::string_view tag = src.substr(b, e - b);
    float w = 0, h = 0;
    // A positive width and height win; otherwise the viewBox size is used, so a tag with only
    // viewBox "0 0 64 32" measures 64 by 32. On failure size is left untouched.
    if (number(attribute(tag, "width"), w) && number(attribute(tag, "height"), h) && w > 0 && h > 0) {
        size = {w, h};
        return true;
    }
    float vb[4];
    if (viewBox(tag, vb) && vb[2] > 0 && vb[3] > 0) {
        size = {vb[2], vb[3]};
        return true;
    }
    return false;
}

std::string SvgArt::resized(std::string_view src, int width, int height) {
    size_t b, e;
    if (!rootTag(src, b, e)) return std::string(src);
    std::string_view tag = src.substr(b, e - b);
    float vb[4] = {0, 0, 0, 0};
    Vec2 natural;
    // Without a viewBox the drawing would keep its scale when the pixel size changes, so one is
    // made from the natural size. If there is none either, the source is returned as it is.
    if (!viewBox(tag, vb)) {
        if (!naturalSize(src, natural)) return std::string(src);
        vb[2] = natural.x;
        vb[3] = natural.y;
    }
    // Keep every attribute but the size ones, then give the pixel size and a stretching viewBox.
    std::string attrs;
    size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\n' || tag[i] == '\t' || tag[i] == '\r'))
            ++i;
        size_t nameStart = i;
        while (i < tag.size() && tag[i] != '=' && tag[i] != ' ')
            ++i;
        std::string_view name = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && (tag[i] == '=' || tag[i] == ' '))
            ++i;
        if (i >= tag.size()) break;
        char q = tag[i];
        size_t valEnd = tag.find(q, i + 1);
        if (valEnd == std::string_view::npos) break;
        std::string_view whole = tag.substr(nameStart, valEnd + 1 - nameStart);
        i = valEnd + 1;
        // These four are written anew below, and XML forbids the same attribute twice in one tag.
        if (name == "width" || name == "height" || name == "viewBox" || name == "preserveAspectRatio")
            continue;
        attrs += " ";
        attrs += whole;
    }
    char buf[200];
    // With preserveAspectRatio "none" the art fills the size exactly: a 64 by 32 viewBox drawn at
    // 128 by 128 is stretched twice in width and four times in height.
    std::snprintf(buf, sizeof buf,
                  " width=\"%d\" height=\"%d\" viewBox=\"%g %g %g %g\" preserveAspectRatio=\"none\"", width,
                  height, vb[0], vb[1], vb[2], vb[3]);
    std::string out(src.substr(0, b));
    out += attrs;
    out += buf;
    out += src.substr(e);
    return out;
}

const SvgInfo& SvgArt::info(std::string_view name) {
    static std::mutex mu;
    // Looked up by every sprite and image drawn, every frame: hashed, and found by a view of the name.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static std::unordered_map<std::string, SvgInfo, NameHash, std::equal_to<>> cache;
    // Held while the file is read too, so two threads asking for the same new name load it once.
    std::lock_guard lock(mu);
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    SvgInfo in;
    if (auto text = readFile(assetPath(name), 16 << 20)) {
        in.source = boxGradientsAsPercent(*text);
        in.ok = naturalSize(in.source, in.size);
    }
    if (!in.ok) Log::write("Cannot read the art " + std::string(name));
    // Failures are stored as well, so missing art is logged once and not tried again. The returned
    // reference stays valid as the cache grows, because unordered_map does not move its elements
    // and nothing is erased here.
    return cache.emplace(std::string(name), std::move(in)).first->second;
}

}  // namespace hh
