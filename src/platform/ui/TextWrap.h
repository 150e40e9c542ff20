// Lays a text out in the lines that fit a rectangle: broken at spaces (inside a word only when the
// word alone is wider than a line), and, when more is left than the lines can hold, cut after the
// last line that fits with an ellipsis. Texts from outside the game (remote settings) can be any
// length; this keeps them inside their panel.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace hh {

// `width(line)` measures a line as drawn. Line breaks in the text are kept. At least one line is
// always given, however narrow the rectangle; `maxLines` below 1 counts as 1.
std::string wrapText(std::string_view text, float maxWidth, int maxLines,
                     const std::function<float(std::string_view)>& width);

}  // namespace hh
