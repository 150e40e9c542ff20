/*
 * Turns tagged text into coloured runs in one pass. At each '<' parseColorRuns() asks matchTag()
 * for a colour tag: a match changes the colour stack and is skipped whole, otherwise the '<' is
 * emitted like other characters. stripColorTags() joins the texts of the same parse, so both agree
 * on what is a tag.
 */
#include "platform/ui/ColorRuns.h"

namespace hh {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Length of the tag at `i` and what it does; 0 when there is no colour tag there.
size_t matchTag(std::string_view s, size_t i, bool& closing, Color& color) {
    constexpr std::string_view kClose = "</color>";
    constexpr std::string_view kOpen = "<color=";
    if (s.substr(i, kClose.size()) == kClose) {
        closing = true;
        return kClose.size();
    }
    if (s.substr(i, kOpen.size()) != kOpen) return 0;
    size_t end = s.find('>', i + kOpen.size());
    if (end == std::string_view::npos) return 0;
    // A colour that does not parse makes the tag plain text, so "<color=red>" is drawn as written.
    if (!parseHexColor(s.substr(i + kOpen.size(), end - i - kOpen.size()), color)) return 0;
    closing = false;
    return end - i + 1;
}

}  // namespace

bool parseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 7 && hex.size() != 9) return false;
    if (hex[0] != '#') return false;
    float ch[4] = {0, 0, 0, 1};
    // Two digits a channel: 7 characters fill three and leave alpha at 1, 9 fill all four.
    // "#FF8000" gives 1, 128/255, 0.
    for (size_t k = 0; k * 2 + 1 < hex.size(); ++k) {
        int hi = hexDigit(hex[1 + 2 * k]);
        int lo = hexDigit(hex[2 + 2 * k]);
        if (hi < 0 || lo < 0) return false;
        ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

std::vector<ColorRun> parseColorRuns(std::string_view text, Color base) {
    std::vector<ColorRun> runs;
    std::vector<Color> stack;
    auto top = [&] { return stack.empty() ? base : stack.back(); };
    auto emit = [&](char c) {
        Color col = top();
        // A run starts only when a character needs it, so tags with nothing between them leave no
        // empty run.
        if (runs.empty() || !(runs.back().color == col)) runs.push_back({{}, col});
        runs.back().text += c;
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            bool closing = false;
            Color col;
            if (size_t len = matchTag(text, i, closing, col)) {
                if (closing) {
                    if (!stack.empty()) stack.pop_back();
                } else {
                    stack.push_back(col);
                }
                i += len;
                continue;
            }
        }
        emit(text[i++]);
    }
    return runs;
}

std::string stripColorTags(std::string_view text) {
    std::string out;
    for (const ColorRun& r : parseColorRuns(text, Color::white()))
        out += r.text;
    return out;
}

}  // namespace hh
