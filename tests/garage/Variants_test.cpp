// The other truck selection screens: the earlier twin with its balance text and direct loads, the
// scroll list's affordability colours, and the level screen's truck carousel animations.
#include <string>

#include "MenuFixture.h"
#include "garage/CarSelect.h"
#include "garage/SelectCarScript.h"
#include "navigation/SelectCarToLevelScene.h"
#include "platform/Animator.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// Builds a small scene by hand for the twin screen and the scroll list, which share one progress
// store, and loads it by this index like any other scene. The tests write a save first, open the
// scene, and check what the screens made of that save. Later changes to the store show up only
// after frames have run. The carousel test needs no engine: it hands plain animators to the
// component and reads their flags after each press.
constexpr int kTwinScene = 150;

void buildTwin(hh::Scene& s) {
    hh::GameObject* canvas = s.createObject("Canvas");
    canvas->addComponent<hh::Canvas>();
    hh::GameObject* strip = s.createObject("cars", canvas);
    hh::RectTransform* rt = strip->addComponent<hh::RectTransform>();
    hh::GameObject* balance = s.createObject("balnceText", canvas);
    balance->addComponent<hh::RectTransform>();
    hh::Text* text = balance->addComponent<hh::Text>();
    hh::GameObject* storeObj = s.createObject("SAVEandLoadScript");
    SAVEandLOAD* store = storeObj->addComponent<SAVEandLOAD>();
    SelectCarScript* twin = s.createObject("SelectCarScript")->addComponent<SelectCarScript>();
    twin->saveAndLoad = store;
    twin->cars = rt;
    twin->balnceText = text;
    // The scroll list: row i has a price text with a star image holding the stars text.
    CarSelect* list = s.createObject("CarSelect")->addComponent<CarSelect>();
    list->sAVEandLOAD = store;
    // The nesting matters: the list is given only the price texts, and the tests read star images
    // and star texts that nothing here assigns, so the list has to find them below each price.
    for (size_t i = 0; i < 10; ++i) {
        hh::GameObject* price = s.createObject("price" + std::to_string(i), canvas);
        price->addComponent<hh::RectTransform>();
        list->priceText[i] = price->addComponent<hh::Text>();
        hh::GameObject* star = s.createObject("star" + std::to_string(i), price);
        star->addComponent<hh::RectTransform>();
        star->addComponent<hh::Image>();
        hh::GameObject* need = s.createObject("need" + std::to_string(i), star);
        need->addComponent<hh::RectTransform>();
        need->addComponent<hh::Text>();
        // Prices and star needs rise evenly with the row, so one balance and one star total split
        // the list: row 3 costs 3000 and needs 6 stars.
        list->PriceInt[i] = 1000 * static_cast<int32_t>(i);
        list->starsRequired[i] = 2 * static_cast<int32_t>(i);
    }
}
// Its construction at program start puts the builder in the catalogue, before a test can ask for
// the scene.
hh::SceneCatalog::Entry twinScene(kTwinScene, "TwinTestScene", buildTwin);

TEST_F(MenuTest, TheTwinScreenOpensOnTheSelectedTruckAndShowsItsBalance) {
    seed([](SAVEandLOAD& s) {
        s.carNameSelect = "car05";
        s.Balance00 = 12500;
    });
    open(kTwinScene);
    auto* twin = on<SelectCarScript>("SelectCarScript");
    // Zero-based, so car05 is 4.
    EXPECT_EQ(twin->stepCarIntNextAndPrevious, 4);
    EXPECT_EQ(twin->cars->anchoredPosition(), (hh::Vec2{-7000, 40}));
    EXPECT_EQ(twin->balnceText->text, " 12,500");
    EXPECT_EQ(twin->balnceText->color, hh::Color(0, 1, 0, 1));
    // Amounts below one are shown with two decimals, and half a coin still counts as having money:
    // only 0 turns the text red.
    store()->Balance00 = 0.5f;
    frames(2);
    EXPECT_EQ(twin->balnceText->text, " 0.50");
    EXPECT_EQ(twin->balnceText->color, hh::Color(0, 1, 0, 1));
    store()->Balance00 = 0;
    frames(2);
    EXPECT_EQ(twin->balnceText->text, " 0");
    EXPECT_EQ(twin->balnceText->color, hh::Color(1, 0, 0, 1));
    // Going on saves, waits a second and loads the garage directly.
    twin->GoToCarSelected();
    // Half a second in, the twin scene must still be active; the next 0.7 brings the total to 1.2,
    // past the one-second wait.
    run(0.5);
    EXPECT_EQ(engine().activeScene()->buildIndex(), kTwinScene);
    run(0.7);
    EXPECT_EQ(engine().activeScene()->buildIndex(), 3);
}

TEST_F(MenuTest, TheScrollListColoursWhatThePlayerCanAfford) {
    seed([](SAVEandLOAD& s) {
        // 2500 lies between the prices of rows 2 and 3, and 5 stars lie between their needs of 4
        // and 6, so both colours appear side by side.
        s.Balance00 = 2500;
        s.storgeStar = newStringList();
        for (int i = 0; i < 5; ++i)
            s.storgeStar->push_back("s" + std::to_string(i));
        // The list reloads the save when it starts, star total included.
        s.allStars = 5;
    });
    open(kTwinScene);
    auto* list = on<CarSelect>("CarSelect");
    const hh::Color red(1, 0, 0, 1), green(0, 1, 0, 1);
    EXPECT_EQ(list->requiredStarstext[3]->text, "6");
    EXPECT_EQ(list->priceText[2]->color, green);          // 2000 <= 2500
    EXPECT_EQ(list->priceText[3]->color, red);            // 3000
    EXPECT_EQ(list->requiredStarstext[2]->color, green);  // 4 <= 5 stars
    EXPECT_EQ(list->starReqiuredColor[3]->color, red);    // 6
}

TEST(SelectCarToLevelScene, PagingPlaysThePairOfAnimationsForTheNewTruck) {
    hh::Animator anims[10];
    SelectCarToLevelScene carousel;
    // Addresses of the component's ten separate fields, so that a loop can fill them.
    hh::Animator** fields[10] = {&carousel.car01NextPreviousAnim, &carousel.car02NextPreviousAnim,
                                 &carousel.car03NextPreviousAnim, &carousel.car04NextPreviousAnim,
                                 &carousel.car05NextPreviousAnim, &carousel.car06NextPreviousAnim,
                                 &carousel.car07NextPreviousAnim, &carousel.car08NextPreviousAnim,
                                 &carousel.car09NextPreviousAnim, &carousel.car10NextPreviousAnim};
    for (int i = 0; i < 10; ++i)
        *fields[i] = &anims[i];
    // The first press only brings the counter to truck 1, which has no truck before it and so no
    // pair to play.
    carousel.MoveToNextCar();  // 1
    EXPECT_FALSE(anims[0].getBool("previousCarAnim"));
    carousel.MoveToNextCar();  // 2
    // Moving on to truck 2 sets one flag on the truck that leaves and another on the one that
    // arrives.
    EXPECT_TRUE(anims[0].getBool("followPreviousCarAnim"));
    EXPECT_TRUE(anims[1].getBool("previousCarAnim"));
    carousel.MoveToNextCar();    // 3
    carousel.MoveToPrevusCar();  // 2: only the next-truck pair stays on
    EXPECT_TRUE(anims[0].getBool("followNextCarAnim"));
    EXPECT_TRUE(anims[1].getBool("nextCarAnim"));
    EXPECT_FALSE(anims[0].getBool("followPreviousCarAnim"));
    EXPECT_FALSE(anims[2].getBool("previousCarAnim"));
    // Forty is ten animators with four flags each.
    carousel.MoveToPrevusCar();  // 1: all forty off
    EXPECT_FALSE(anims[1].getBool("nextCarAnim"));
    EXPECT_EQ(carousel.carNumber, 1);
    // Twenty presses from truck 1 would pass the end; the number has to stop at 10.
    for (int i = 0; i < 20; ++i)
        carousel.MoveToNextCar();
    EXPECT_EQ(carousel.carNumber, 10);
}

}  // namespace
