/*
 * Fills lines greedily: words join a line while the caller's `width` says it still fits, and a
 * word too wide for a line is cut by binary search. `wrapText` collects lines until there is one
 * more than the limit, which tells it to trim the last kept line and end it with an ellipsis. Cuts
 * fall between UTF-8 code points, so a multi-byte character is not split.
 */
#include "platform/ui/TextWrap.h"

#include <vector>

namespace hh {
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // …

// In UTF-8 the bytes after the first of a code point have 10 as their top two bits.
bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The end of the code point before `end`.
size_t previousBoundary(std::string_view s, size_t end) {
    if (end == 0) return 0;
    --end;
    while (end > 0 && continuation(s[end]))
        --end;
    return end;
}

size_t nextBoundary(std::string_view s, size_t at) {
    if (at >= s.size()) return s.size();
    ++at;
    while (at < s.size() && continuation(s[at]))
        ++at;
    return at;
}

// The longest start of `word` (whole code points, at least one) no wider than `maxWidth`.
size_t fittingPrefix(std::string_view word, float maxWidth,
                     const std::function<float(std::string_view)>& width) {
    // The first code point is taken unmeasured, so the caller moves on even when nothing fits. The
    // search relies on `width` growing with length. With eight one-byte letters, each 10 wide, and
    // a limit of 35, it tries 5 (too wide, `hi` becomes 4), 3 (fits), 4 (too wide, `hi` becomes 3)
    // and returns 3.
    size_t lo = nextBoundary(word, 0), hi = word.size();
    while (lo < hi) {
        size_t mid = lo + (hi - lo + 1) / 2;
        // `hi` is itself a boundary, so this stops there at the latest.
        while (mid < hi && continuation(word[mid]))
            ++mid;
        if (width(word.substr(0, mid)) <= maxWidth)
            lo = mid;
        else
            hi = previousBoundary(word, mid);
    }
    return lo;
}

}  // namespace

std::string wrapText(std::string_view text, float maxWidth, int maxLines,
                     const std::function<float(std::string_view)>& width) {
    const size_t keep = static_cast<size_t>(maxLines < 1 ? 1 : maxLines);
    // Lines are laid out until one more than fits: only then is it known that something is cut.
    std::vector<std::string> lines;
    auto room = [&](std::string line) {
        lines.push_back(std::move(line));
        return lines.size() <= keep;
    };
    auto layOut = [&] {
        for (size_t start = 0;;) {
            const size_t nl = text.find('\n', start);
            std::string_view paragraph =
                text.substr(start, nl == std::string_view::npos ? text.size() - start : nl - start);
            std::string line;
            for (size_t at = 0;;) {
                const size_t space = paragraph.find(' ', at);
                std::string_view word = paragraph.substr(
                    at, space == std::string_view::npos ? paragraph.size() - at : space - at);
                // An empty line takes the word without a space, so spaces that start a line are
                // dropped.
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                if (width(candidate) <= maxWidth) {
                    line = std::move(candidate);
                } else {
                    if (!line.empty() && !room(std::move(line))) return;
                    // A word wider than a line is broken where it reaches the edge.
                    while (width(word) > maxWidth) {
                        const size_t cut = fittingPrefix(word, maxWidth, width);
                        if (!room(std::string(word.substr(0, cut)))) return;
                        word.remove_prefix(cut);
                    }
                    line = std::string(word);
                }
                if (space == std::string_view::npos) break;
                at = space + 1;
            }
            // A text ending in a newline gives an empty last line, which counts towards the limit.
            if (!room(std::move(line)) || nl == std::string_view::npos) return;
            start = nl + 1;
        }
    };
    layOut();
    if (lines.size() > keep) {
        lines.resize(keep);
        std::string& last = lines.back();
        // A line trimmed to nothing still gets the ellipsis, however narrow the limit.
        while (!last.empty() && width(last + std::string(kEllipsis)) > maxWidth)
            last.resize(previousBoundary(last, last.size()));
        while (!last.empty() && last.back() == ' ')
            last.pop_back();
        last += kEllipsis;
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i)
        out += (i ? "\n" : "") + lines[i];
    return out;
}

}  // namespace hh
