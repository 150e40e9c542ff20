// The truck selection strip's check marks and labels, shared by both selection screens.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "garage/CarStrip.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progress/SAVEandLOAD.h"

namespace {

// Checks CarStrip::markSelected on a strip built by hand, without a scene. Strip owns the widgets
// and passes raw pointers on in two parallel vectors, where index i is the same card in both, so
// it must outlive the call. Each case puts a selection in a fresh store, makes the call, then
// compares the store and every card.
struct Strip {
    std::vector<std::unique_ptr<hh::Toggle>> ownTicks;
    std::vector<std::unique_ptr<hh::Text>> ownLabels;
    std::vector<hh::Toggle*> ticks;
    std::vector<hh::Text*> labels;
    explicit Strip(size_t n) {
        for (size_t i = 0; i < n; ++i) {
            ownTicks.push_back(std::make_unique<hh::Toggle>());
            ownLabels.push_back(std::make_unique<hh::Text>());
            ticks.push_back(ownTicks.back().get());
            labels.push_back(ownLabels.back().get());
            // Differs from both texts a redraw is expected to write, so a label that still holds
            // it was not redrawn.
            labels.back()->text = "untouched";
        }
    }
};

TEST(CarStrip, TheSelectedTruckIsTickedAndLabelledAgainstTheOthers) {
    struct Case {
        std::optional<std::string> selected;
        size_t cards;  // the screen may list fewer cards than trucks
        // Zero-based, so car03 is 2. It may lie past the last card: car07 over 3 cards is 6, and
        // all three cards are then expected unticked.
        int ticked;    // -1: no truck selected, nothing is redrawn
        const char* selectionAfter;
    } cases[] = {
        {"car03", 10, 2, "car03"}, {"car10", 10, 9, "car10"},      {"car07", 3, 6, "car07"},
        {"car11", 10, -1, "none"}, {std::nullopt, 10, -1, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.value_or("(no selection)") + " over " + std::to_string(c.cards) + " cards");
        SAVEandLOAD store;
        store.carNameSelect = c.selected;
        Strip strip(c.cards);
        // No case selects car01, so a redraw has to clear this tick, while a call that redraws
        // nothing has to leave it on.
        strip.ticks[0]->setIsOn(true);
        CarStrip::markSelected(&store, strip.ticks, strip.labels);
        EXPECT_EQ(store.carNameSelect, std::optional<std::string>(c.selectionAfter));
        for (size_t i = 0; i < c.cards; ++i) {
            const hh::Text& label = *strip.labels[i];
            if (c.ticked < 0) {
                EXPECT_EQ(label.text, "untouched") << i;
                EXPECT_EQ(strip.ticks[i]->isOn(), i == 0) << i;
            } else if (static_cast<int>(i) == c.ticked) {
                EXPECT_TRUE(strip.ticks[i]->isOn()) << i;
                EXPECT_EQ(label.text, "Selected");
                EXPECT_EQ(label.color, hh::Color(0, 1, 0, 1));
            } else {
                EXPECT_FALSE(strip.ticks[i]->isOn()) << i;
                EXPECT_EQ(label.text, "Un Select") << i;
                EXPECT_EQ(label.color, hh::Color(1, 0, 0, 1)) << i;
            }
        }
    }
}

}  // namespace
