// A UI text. Its value keeps any <color=#RRGGBB> tags; only drawing interprets them (see ColorRuns.h).
// Drawn with the game's display font; the rendered text is cached until the value, colour or size
// changes, so an unchanged text costs nothing per frame.
#pragma once

#include <string>

#include "platform/Graphic.h"
#include "platform/Inspector.h"
#include "platform/Math.h"

namespace hh {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Graphic {
public:
    void inspect(Inspector& in) override {
        in.field("text", text);
        in.field("fontSize", fontSize);
    }
    Text() : Graphic(GraphicKind::text) { raycastTarget = false; }

    std::string text;
    // `color` (from Graphic) is the base colour of characters outside colour tags.
    float fontSize = 36;
    TextAlign align = TextAlign::Center;
    // A dark rim around the letters keeps them readable over busy art; 0 for none.
    float outline = 0;
    Color outlineColor{0.12f, 0.1f, 0.18f, 1};
    // Shrinks the letters so the widest line fits the rectangle.
    bool shrinkToFit = true;
    // Instead of shrinking, breaks the text into lines that fit the rectangle's width and cuts what
    // does not fit its height with an ellipsis: for texts that come from outside the game.
    bool wrap = false;
};

}  // namespace hh
