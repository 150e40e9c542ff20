// Scene 2, truck selection: the ten truck cards on one strip, paged with the arrows; each card shows
// its truck in its paint and tyres, its price and star requirement while for sale, and its check
// mark once owned. From here the player goes on to level selection, to the garage or back.
#include <string>

#include "garage/AllSoundCarSelect1.h"
#include "garage/ChingeCarColorAndTires1.h"
#include "garage/SelectCarScript1.h"
#include "garage/TruckFacts.h"
#include "garage/TruckPage.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlBinding.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progress/LevelKeys.h"
#include "progress/SAVEandLOAD.h"
#include "scenes/Build.h"
#include "scenes/MenuPieces.h"

namespace hh {
namespace {

using namespace build;

// Indexed by the same k as keys::truckId, so the order here must follow the truck order, and the
// count must match the ten passes of the loop in buildCarSelection.
const char* const kTruckNames[10] = {"Pickup",        "Farm Hauler",  "Crate Runner",  "Hill Climber",
                                     "Dune Hopper",   "Mountain Six", "Forest Tipper", "Road Train",
                                     "Big Freighter", "Titan"};

// Builds card k, 0 to 9, as a child of the strip and connects it both ways: the card keeps the
// screen and the store, and the screen's arrays get this card's toggle and label at index k. The
// loop in buildCarSelection ignores the returned card, since the scene holds it.
ChingeCarColorAndTires1* buildCard(Scene& s, const menu::MenuScene& m, GameObject* strip,
                                   SelectCarScript1* screen, int k) {
    std::string id = keys::truckId(k);
    GameObject* cardObj = element(s, strip, id, {0.5f, 0.5f},
                                  {SelectCarScript1::kCardSpacing * static_cast<float>(k), 0}, {960, 640});
    sliced(cardObj, "ui/panel.svg", 44, {1, 1, 1, 0.94f});
    ChingeCarColorAndTires1* card = cardObj->addComponent<ChingeCarColorAndTires1>();
    card->saveAndLoad = m.store;
    card->selectCarScript = screen;

    // 0: the truck picture.
    menu::cardPicture(s, cardObj, k, {0, 70}, 720);

    // 1: the check mark that selects the truck, with its label.
    Toggle* tick = toggle(s, cardObj, "CheckMarkToggle " + id, {-330, -230}, {96, 96}, false);
    // The card and the screen share this one toggle, as they do the label below; replacing it
    // means updating both.
    card->checkMarkTogle = tick;
    screen->checkMarkCarsToggle[static_cast<size_t>(k)] = tick;
    // A child of the toggle, so its position is counted from the check mark's centre and it moves
    // or hides with it.
    Text* sel = caption(s, tick->gameObject, "selectText " + id, "Un Select", {190, 0}, {260, 70}, 40,
                        {1, 0, 0, 1}, TextAlign::Left);
    sel->outline = 3;
    card->selectText = sel;
    screen->selectText[static_cast<size_t>(k)] = sel;
    // Added after toggle() has set the starting state, so building the card doesn't call
    // CheckMarkToggle. The new value is dropped, as the card's method takes no argument.
    tick->onValueChanged.addListener([card](bool) { card->CheckMarkToggle(); });

    // 2: for sale: stars needed (with its star icon), the price, the buy button.
    GameObject* sale = element(s, cardObj, "ForSale " + id, {0.5f, 0.5f}, {0, -220}, {940, 150});
    Text* need = caption(s, sale, "starsRequired " + id, "0", {-300, 0}, {160, 80}, 56, Color::white());
    need->outline = 4;
    // Hangs on the number's own object, 120 to its left, so icon and number stay together.
    GameObject* starIcon = element(s, need->gameObject, "StarIcon " + id, {0.5f, 0.5f}, {-120, 0}, {90, 90});
    image(starIcon, "ui/star.svg")->preserveAspect = true;
    Text* price = caption(s, sale, "carPrice " + id, "0$", {20, 0}, {300, 80}, 56, Color::white());
    price->outline = 4;
    menu::bind(button(s, sale, "BuyAcar " + id, "Buy", {330, 0}, {260, 120}), [card] { card->BuyAcar(); });

    // 3: owned: the way to the garage with this truck.
    GameObject* mine = element(s, cardObj, "Owned " + id, {0.5f, 0.5f}, {250, -230}, {460, 130});
    // One listener makes both calls, which fixes their order: the card's Garage() comes first,
    // then the screen's GarageButton(), the same call the page's own Garage button makes by
    // itself.
    menu::bind(button(s, mine, "Garage " + id, "Garage", {60, 0}, {300, 110}, kBlue), [card, screen] {
        card->Garage();
        screen->GarageButton();
    });

    caption(s, cardObj, "TruckName " + id, kTruckNames[k], {0, 265}, {800, 70}, 52, kInk);
    // What the truck gives as bought, to compare before buying.
    Text* facts = caption(s, cardObj, "factsText " + id, "", {0, -128}, {900, 38}, 27, kInk);
    // Sits on the text's own object and is told which truck it stands for; the text itself is
    // built empty.
    auto* factsOf = facts->gameObject->addComponent<TruckFactsText>();
    factsOf->factsText = facts;
    factsOf->truck = k;
    Text* sub = caption(s, cardObj, "carSubPriceText " + id, "", {300, 180}, {300, 70}, 52, kRed);
    sub->outline = 3;
    card->carSubPriceText = sub;
    return card;
}

// Order matters here. menu::base comes first because the store, the canvases and the sound object
// are taken from it; the screen must exist before the cards, which write into its arrays; and the
// page arrows must exist before TruckPage, which is given their objects.
void buildCarSelection(Scene& s) {
    menu::MenuScene m = menu::base(s, "menus/background.svg", true);
    menu::title(s, m.canvas, "Choose your truck");

    GameObject* screenObj = s.createObject("SelectCarScript1");
    SelectCarScript1* screen = screenObj->addComponent<SelectCarScript1>();
    // The same store goes to the screen and to the ten cards, so they work on one set of progress
    // data.
    screen->saveAndLoad = m.store;
    AllSoundCarSelect1* sounds = m.sounds->addComponent<AllSoundCarSelect1>();
    sounds->button_Next_Prev_Sound = menu::sound(s, m, "button_Next_Prev_Sound", "buttonPage");
    sounds->buyCarSound = menu::sound(s, m, "buyCarSound", "purchase");
    sounds->buttonGarageSound = menu::sound(s, m, "buttonGarageSound", "buttonGo");
    sounds->buttonLevelSound = menu::sound(s, m, "buttonLevelSound", "buttonGo");
    sounds->buttonBackSound = menu::sound(s, m, "buttonBackSound", "buttonBack");
    sounds->cunterSound = menu::sound(s, m, "cunterSound", "counter");
    sounds->selectSound = menu::sound(s, m, "selectSound", "checkMark");
    // Starts muted, unlike the other sounds of this screen, so a play call on it stays silent
    // until something lifts the mute.
    sounds->selectSound->setMute(true);
    sounds->balanc_Star_NotEn_Sound = menu::sound(s, m, "balanc_Star_NotEn_Sound", "refusal");
    screen->allSoundCarSelect1 = sounds;

    // The strip: card k at x = 1750 k; the strip's own x brings one card into view. The screen's
    // edges clip the cards next to it (they lie outside the view even at 21:9).
    GameObject* view = element(s, m.canvas, "CarsView", {0.5f, 0.5f}, {0, -18}, {0, 0});
    // The strip is the size of one card and centred on card 0. The view has no size of its own, so
    // the two offsets of -18 add up and the cards' centres lie 36 below the canvas centre.
    GameObject* strip = element(s, view, "cars", {0.5f, 0.5f}, {0, -18}, {960, 640});
    screen->cars = strip->getComponent<RectTransform>();
    Animator* bounce = strip->addComponent<Animator>();
    bounce->addState("idle");
    // A short bounce: the scale goes from 0.96 to 1.02 at 0.15 and settles on 1 at 0.3. The last
    // key must stay 1, or the strip would be left at another size.
    auto& pop = bounce->addState("carAnim");
    pop.tracks.push_back(
        {Animator::Property::Scale,
         nullptr,
         {Animator::key(0, 0.96f, 0.96f), Animator::key(0.15f, 1.02f, 1.02f), Animator::key(0.3f, 1, 1)}});
    screen->carAnim = bounce;
    for (int k = 0; k < 10; ++k)
        buildCard(s, m, strip, screen, k);

    // The star total.
    GameObject* starsBar = element(s, m.canvas, "StarsBar", {0, 1}, {260, -180}, {400, 96});
    sliced(starsBar, "ui/panel.svg", 44, {0.24f, 0.22f, 0.36f, 0.92f});
    GameObject* starIcon = element(s, starsBar, "StarsIcon", {0, 0.5f}, {58, 0}, {76, 76});
    image(starIcon, "ui/star.svg")->preserveAspect = true;
    screen->allStarsEarnedTEXT =
        caption(s, starsBar, "allStarsEarnedTEXT", "0", {-60, 0}, {100, 70}, 50, Color::white());
    screen->allStarsEarnedTEXT->outline = 4;
    // A read-only gauge. It is built at 0, which stays in range when the maximum is raised to 74,
    // and interactable is off so the player can't drag it.
    Slider* starsSlider = slider(s, starsBar, "starsSlider", {90, 0}, {190, 40}, 0, kYellow);
    starsSlider->setMaxValue(74);
    starsSlider->interactable = false;
    // Switching off HandleArea hides the knob inside it; the fill lives under FillArea and still
    // shows. The name must match the one slider() gives that child.
    if (GameObject* knob = starsSlider->gameObject->findChild("HandleArea")) knob->setActive(false);
    screen->starsSlider = starsSlider;

    // What a purchase costs, and why one is refused.
    GameObject* messages = element(s, m.canvas, "SubTextAnim", {0, 1}, {260, -280}, {400, 80});
    Animator* sub = messages->addComponent<Animator>();
    Text* priceSub = caption(s, messages, "priceSubText", "", {0, 0}, {400, 80}, 52, kRed);
    priceSub->outline = 4;
    screen->priceSubText = priceSub;
    // The four messages share this one Animator. A message needs two calls: popState gives it a
    // state of its own, and hideAtRest registers its object with idle. A new message has to make
    // both.
    auto& idle = sub->addState("idle");
    menu::popState(*sub, "priceSubAnime", priceSub->gameObject, 1.8f);
    menu::hideAtRest(idle, priceSub->gameObject);
    // state is the key the animation is registered under, so its spelling has to match whatever
    // plays it; name is the object's name and text is what the player reads.
    struct Refusal {
        const char* state;
        const char* name;
        const char* text;
    } refusals[] = {{"NotEnughtStarsAnim", "NotEnoughStars", "Not enough stars"},
                    {"NotEnughtBalanceAnim", "NotEnoughCoins", "Not enough coins"},
                    {"NotEnughtStarsAndBalanceAnim", "NotEnoughStarsAndCoins", "Not enough stars and coins"}};
    // The refusals go on the overlay canvas at one shared position, while the price stays by the
    // star bar. The Animator on SubTextAnim therefore drives objects outside its own subtree.
    for (const Refusal& r : refusals) {
        Text* t = caption(s, m.overlayCanvas, r.name, r.text, {0, 330}, {1080, 110}, 70, {1, 0.35f, 0.3f, 1});
        t->outline = 6;
        menu::popState(*sub, r.state, t->gameObject, 1.4f);
        menu::hideAtRest(idle, t->gameObject);
    }
    screen->SubTextAnim = sub;
    // Read from the store once, here, so menu::base must have set it up by now.
    screen->BalanceAnim = m.store->BalanceAnim;

    // Paging and the ways out.
    Button* previous = iconButton(s, m.canvas, "PreviousCar0", "ui/arrow.svg", {0, 0}, {150, 150});
    // iconButton anchors to the parent's centre, so set() moves the anchor to the left edge and
    // replaces the position and size given above. Centred 110 in and 150 wide, the arrow starts 35
    // from the edge; the next arrow mirrors it.
    previous->gameObject->getComponent<RectTransform>()->set({0, 0.5f}, {110, -18}, {150, 150});
    // Both arrows use the same art, turned a quarter in opposite directions.
    previous->gameObject->transform.setLocalRotation(90);
    Button* next = iconButton(s, m.canvas, "NextCar0", "ui/arrow.svg", {0, 0}, {150, 150});
    next->gameObject->transform.setLocalRotation(-90);
    next->gameObject->getComponent<RectTransform>()->set({1, 0.5f}, {-110, -18}, {150, 150});
    // The bound button is also stored on the screen, which can then reach the arrow itself.
    screen->PreviousCarButton = menu::bind(previous, [screen] { screen->PreviousCar0(); });
    screen->nextCarButton = menu::bind(next, [screen] { screen->NextCar0(); });
    // Arrow keys, the shoulder buttons and the left stick page too.
    bindControl(*previous->gameObject, {Key::Left}, {GamepadButton::LeftShoulder}, {{GamepadAxis::LeftX, -1}})
        .label = "previous truck";
    // The sign beside the axis picks the stick's direction: +1 here, -1 for the previous truck.
    bindControl(*next->gameObject, {Key::Right}, {GamepadButton::RightShoulder}, {{GamepadAxis::LeftX, +1}})
        .label = "next truck";

    // Which truck of the ten is on view; the arrows go at the ends of the strip.
    GameObject* pageObj = element(s, m.canvas, "truckPage", {0.5f, 0}, {0, 90}, {300, 90});
    TruckPage* page = pageObj->addComponent<TruckPage>();
    // The page display gets the screen and both arrow objects, not the Button components, so it
    // can act on the arrows as a whole.
    page->screen = screen;
    page->previous = previous->gameObject;
    page->next = next->gameObject;
    page->pageText = caption(s, pageObj, "pageText", "1 / 10", {0, 0}, {300, 90}, 60, Color::white());
    page->pageText->outline = 5;

    Button* go = button(s, m.canvas, "GoToCarSelected", "Levels", {0, 0}, {380, 130});
    // Anchored to the bottom right corner: centred 250 in and 90 up, a 380 by 130 button keeps 60
    // from the side and 25 from the bottom. The garage button mirrors this on the left.
    go->gameObject->getComponent<RectTransform>()->set({1, 0}, {-250, 90}, {380, 130});
    menu::bind(go, [screen] { screen->GoToCarSelected(); });
    // The empty key list leaves this without a keyboard shortcut; the garage binding below is made
    // the same way.
    bindControl(*go->gameObject, {}, {GamepadButton::Start}).label = "levels";
    Button* garage = button(s, m.canvas, "GarageButton", "Garage", {0, 0}, {380, 130}, kBlue);
    garage->gameObject->getComponent<RectTransform>()->set({0, 0}, {250, 90}, {380, 130});
    // Makes only the screen's call, with no card's Garage() before it, unlike the button on an
    // owned card.
    menu::bind(garage, [screen] { screen->GarageButton(); });
    bindControl(*garage->gameObject, {}, {GamepadButton::North}).label = "garage";
    menu::bind(menu::backButton(s, m.canvas, "BackButton", "Back"), [screen] { screen->BackButton(); });
}

// Constructed at program start, which hands the scene's number, name and builder to the catalogue.
// Nothing else in this namespace refers to it, but without it buildCarSelection would have no
// caller here.
SceneCatalog::Entry carSelection(2, "carSelection", buildCarSelection);

}  // namespace
}  // namespace hh
