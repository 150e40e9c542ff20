// Texts laid out to fit a rectangle: broken at spaces, long words broken at the edge, and what the
// lines cannot hold cut with an ellipsis, never inside a character.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/TextWrap.h"

namespace hh {
namespace {

// Ten pixels a character (a code point, so "é" is as wide as "e").
float monospace(std::string_view s) {
    float n = 0;
    for (char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 10.0f : 0.0f;
    return n;
}

TEST(TextWrap, FitsTheRectangle) {
    const std::string e = "\xC3\xA9";  // é
    struct Case {
        std::string text;
        int lines;
        std::string shown;
    } cases[] = {
        {"short", 3, "short"},
        {"the quick brown fox jumps", 3, "the quick\nbrown fox\njumps"},
        {"one\ntwo three four", 3, "one\ntwo three\nfour"},
        {std::string(25, 'a'), 3,
         std::string(10, 'a') + "\n" + std::string(10, 'a') + "\n" + std::string(5, 'a')},
        {"the quick brown fox jumps over", 2, "the quick\nbrown fox\xE2\x80\xA6"},
        {"abcdefghij klm", 1, "abcdefghi\xE2\x80\xA6"},  // the ellipsis takes the last letter's place
        {"the quick brown fox jumps", 0, "the quick\xE2\x80\xA6"},
        {"", 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrapText(c.text, 100, c.lines, monospace), c.shown) << c.text;
    // Broken and cut between characters, never inside one.
    std::string accents;
    for (int i = 0; i < 30; ++i)
        accents += e;
    std::string line1, line2;
    for (int i = 0; i < 10; ++i)
        line1 += e;
    for (int i = 0; i < 9; ++i)
        line2 += e;
    EXPECT_EQ(wrapText(accents, 100, 2, monospace), line1 + "\n" + line2 + "\xE2\x80\xA6");
}

// A remote description of 60,000 characters gives the few lines the panel holds.
TEST(TextWrap, AnEndlessTextGivesTheLinesThatFit) {
    std::string words;
    while (words.size() < 60000)
        words += "haul the cargo over the hills ";
    const std::string shown = wrapText(words, 240, 4, monospace);
    size_t lines = 1, start = 0;
    for (size_t nl; (nl = shown.find('\n', start)) != std::string::npos; start = nl + 1, ++lines)
        EXPECT_LE(monospace(std::string_view(shown).substr(start, nl - start)), 240);
    EXPECT_EQ(lines, 4u);
    EXPECT_LE(monospace(std::string_view(shown).substr(start)), 240);
    EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6");
    const std::string word = wrapText(std::string(60000, 'x'), 240, 4, monospace);
    EXPECT_EQ(word.size(), 4 * 24 + 3 + 3u - 1u);
}

}  // namespace
}  // namespace hh
