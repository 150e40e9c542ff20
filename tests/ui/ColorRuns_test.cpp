// Colour runs: tags are never drawn, runs last to their closing tag or the next tag, bad tags stay text.
#include "platform/ui/ColorRuns.h"

#include <gtest/gtest.h>

namespace hh {
namespace {

constexpr Color B{0.5f, 0.5f, 0.5f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};

Color hex(const char* h) {
    Color c;
    EXPECT_TRUE(parseHexColor(h, c)) << h;
    return c;
}

TEST(ColorRunsTest, SplitsTextIntoDrawnRuns) {
    struct Case {
        const char* text;
        std::vector<ColorRun> runs;
    } cases[] = {
        // Closed and unclosed tags as the game writes amounts.
        {"<color=#FFF600>550<color=#FF1200> $", {{"550", hex("#FFF600")}, {" $", hex("#FF1200")}}},
        {"<color=#FF0000><color=#40FF00> $ ", {{" $ ", hex("#40FF00")}}},
        {"+ <color=#FF1200>0 $ ", {{"+ ", B}, {"0 $ ", hex("#FF1200")}}},
        {"0<color=#FF1200> $ ", {{"0", B}, {" $ ", hex("#FF1200")}}},
        // Nesting: the innermost wins, a closing tag returns to the outer colour.
        {"<color=#FF0000>a<color=#00FF00>b</color>c", {{"a", kRed}, {"b", kGreen}, {"c", kRed}}},
        {"<color=#FF0000>a</color>b", {{"a", kRed}, {"b", B}}},
        // A closing tag on an empty stack is dropped.
        {"x</color>y", {{"xy", B}}},
        // Alpha, and hex in either case.
        {"<color=#3fff0080>k", {{"k", {0x3f / 255.0f, 1, 0, 0x80 / 255.0f}}}},
        // Bad tags are plain text.
        {"<color=#12>odd", {{"<color=#12>odd", B}}},
        {"<color=#GG0000>z", {{"<color=#GG0000>z", B}}},
        {"<color=FF0000>z", {{"<color=FF0000>z", B}}},
        {"<color=#FF0000", {{"<color=#FF0000", B}}},
        {"<b>bold</b> 3 < 4", {{"<b>bold</b> 3 < 4", B}}},
        {"", {}},
        {"<color=#FF0000></color>", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseColorRuns(c.text, B), c.runs) << c.text;
}

TEST(ColorRunsTest, StrippedTextHasOnlyTheDrawnCharacters) {
    EXPECT_EQ(stripColorTags("<color=#FFF806>1350<color=#65D914> $ "), "1350 $ ");
    EXPECT_EQ(stripColorTags("+ <color=#FF1200>0 $"), "+ 0 $");
    EXPECT_EQ(stripColorTags("<color=#1>x"), "<color=#1>x");
}

TEST(ColorRunsTest, HexColours) {
    struct Case {
        const char* text;
        bool ok;
        Color color;
    } cases[] = {
        {"#FF0000", true, kRed},    {"#00ff00", true, kGreen}, {"#0000FF80", true, {0, 0, 1, 128 / 255.0f}},
        {"#FFF", false, {}},        {"FF0000", false, {}},     {"#FF00000", false, {}},
        {"#FF0000FF00", false, {}}, {"#FF00G0", false, {}},    {"", false, {}},
    };
    for (const Case& c : cases) {
        Color got;
        EXPECT_EQ(parseHexColor(c.text, got), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(got, c.color) << c.text;
        }
    }
}

}  // namespace
}  // namespace hh
