// Splits a text with <color=#RRGGBB>, <color=#RRGGBBAA> and </color> tags into the runs it draws.
// Tags are never drawn: an opening tag pushes its colour, </color> pops (ignored on an empty stack),
// and characters take the top colour or the base colour. An unclosed tag therefore colours up to the
// next colour tag or the end. Anything else in angle brackets is plain text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace hh {

struct ColorRun {
    std::string text;
    Color color;
    bool operator==(const ColorRun&) const = default;
};

// The drawn runs, neighbours of the same colour merged, empty runs dropped.
std::vector<ColorRun> parseColorRuns(std::string_view text, Color base);
// Only the drawn characters.
std::string stripColorTags(std::string_view text);
// "#RRGGBB" or "#RRGGBBAA" (either case); false for anything else.
bool parseHexColor(std::string_view hex, Color& out);

}  // namespace hh
