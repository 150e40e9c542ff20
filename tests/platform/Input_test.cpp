// Keys and virtual buttons as frames see them.
#include <gtest/gtest.h>

#include "platform/Input.h"

namespace hh {
namespace {

// Feeds key and pointer events into Input's queue and checks what a frame then reads. A queued
// change shows only after beginFrame(), which also ends the one-frame down state of the frame
// before. The state is shared by the whole process, so a test that queues events calls reset()
// first.
TEST(InputTest, AKeyIsDownForOneFrameAndHeldUntilReleased) {
    Input::reset();
    Input::queueKey(Key::Right, true);
    Input::beginFrame();
    EXPECT_TRUE(Input::keyDown(Key::Right));
    EXPECT_TRUE(Input::button(VirtualButton::Horizontalpos));
    Input::beginFrame();
    EXPECT_FALSE(Input::keyDown(Key::Right));
    EXPECT_TRUE(Input::key(Key::Right));
    Input::queueKey(Key::Right, false);
    Input::beginFrame();
    EXPECT_TRUE(Input::keyUp(Key::Right));
    EXPECT_FALSE(Input::key(Key::Right));
}

TEST(InputTest, KeyNamesAndVirtualButtons) {
    EXPECT_EQ(keyFromName("C"), Key::C);
    EXPECT_EQ(keyFromName("space"), Key::Space);
    EXPECT_EQ(keyFromName("7"), Key::Num7);
    EXPECT_EQ(keyFromName("Left"), Key::Left);
    EXPECT_EQ(keyFromName("Hyper"), Key::Unknown);
    EXPECT_EQ(virtualButtonFromName("Verticalneg"), VirtualButton::Verticalneg);
    Input::reset();
    Input::queueKey(Key::S, true);
    Input::beginFrame();
    EXPECT_TRUE(Input::button(VirtualButton::Verticalneg));
    EXPECT_FALSE(Input::button(VirtualButton::Verticalpos));
}

TEST(InputTest, TwoFingersHoldTogether) {
    Input::reset();
    Input::queuePointer(1, {100, 100}, true);
    Input::queuePointer(2, {900, 500}, true);
    Input::beginFrame();
    ASSERT_EQ(Input::pointers().size(), 2u);
    Input::queuePointer(1, {100, 100}, false);
    Input::beginFrame();
    // Counts the down flags, not the entries, so the result holds whether or not the lifted finger
    // is still listed in this frame.
    int down = 0;
    for (const auto& p : Input::pointers())
        down += p.down;
    EXPECT_EQ(down, 1);
}

}  // namespace
}  // namespace hh
