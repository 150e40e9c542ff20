// Scene 3, the garage: the selected truck in its paint and tyres, five panels opened from the bottom
// row (paint, tyres, fuel tank, engine, gearbox), and the ways on to level selection or back to
// truck selection.
#include <string>

#include "garage/AllSoundGarage2.h"
#include "garage/BuyAndChingeColor_Garage2.h"
#include "garage/BuyAndChingeTires_Garage2.h"
#include "garage/Garage2.h"
#include "garage/IconColor_Garage2.h"
#include "garage/SliderEngine_Garage2.h"
#include "garage/SliderTank_Garage2.h"
#include "garage/SliderTrans_Garage2.h"
#include "garage/TruckFacts.h"
#include "garage/UpgradePanel.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlBinding.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/SAVEandLOAD.h"
#include "scenes/Build.h"
#include "scenes/MenuPieces.h"

namespace hh {
namespace {

using namespace build;

// Pads to two digits, so 1 gives "01" and 12 gives "12". It is meant for numbers from 0 up; the
// callers here pass 1 to 12. The result goes into object names and, for tyres, into picture file
// names.
std::string two(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The item panels open at the right, below the screen's title.
constexpr Vec2 kPanelPos{470, -55};
// The item grids and the upgrade panels are laid out by hand inside this size. The outer paint
// tiles, for example, reach 315 + 98 = 413 from the centre, against a half width of 450. Check
// those offsets when changing it.
constexpr Vec2 kPanelSize{900, 680};

// The owned mark of a colour or tyre button: a green badge with a tick.
GameObject* ownedMark(Scene& s, GameObject* parent, const std::string& name, Vec2 pos) {
    // The badge covers part of an item button, so it is taken out of hit testing and clicks on it
    // still reach that button. The object is returned so that a caller can resize it.
    GameObject* o = element(s, parent, name, {0.5f, 0.5f}, pos, {170, 56});
    sliced(o, "ui/button.svg", 24, kGreen)->raycastTarget = false;
    label(s, o, name + "Label", "Owned", 30, Color::white())->outline = 2;
    return o;
}

// Builds twelve paint tiles, four to a row. A tile is itself a button for choosing the paint and
// holds a smaller button for buying it. The garage and the icon component receive pointers to the
// parts they change later.
void buildColors(Scene& s, const menu::MenuScene& m, Garage2* garage) {
    GameObject* p = panel(s, m.canvas, "listColorObj", "Paint", kPanelPos, kPanelSize);
    // Kept on the garage so that buildGarage can hide the panel once it has been built.
    garage->listColorObj = p;
    IconColor_Garage2* icons = p->addComponent<IconColor_Garage2>();
    icons->saveAndLoad = m.store;
    // One text for the whole panel. The twelve colour components below share it, so it can show a
    // single deduction at a time.
    Text* sub = caption(s, p, "colorSubPriceText", "", {0, -335}, {400, 60}, 44, kRed);
    sub->outline = 3;
    for (int n = 1; n <= 12; ++n) {
        std::string key = "color" + two(n);
        // Numbers start at 1, while columns and rows start at 0. Colour 6 lands in column 1 of row
        // 1, at x = -105 and y = -25.
        int col = (n - 1) % 4, row = (n - 1) / 4;
        Vec2 at{-315.0f + 210.0f * static_cast<float>(col), 175.0f - 200.0f * static_cast<float>(row)};
        GameObject* b = element(s, p, key, {0.5f, 0.5f}, at, {196, 190});
        b->addComponent<Button>();
        // 0: the background; 1: the buy group (its child 2 the price); 2: the owned mark.
        GameObject* back = fill(s, b, key + "Background");
        sliced(back, "ui/button.svg", 30);
        // This group keeps the buy button, coin and price together under one object. Inside it the
        // button is child 0, the coin 1 and the price 2, so a new part has to be added after the
        // price.
        GameObject* buy = element(s, b, key + "Buy", {0.5f, 0.5f}, {0, -60}, {190, 60});
        Button* buyButton = button(s, buy, "BuyCarColor " + key, "Buy", {-45, 0}, {100, 56}, kOrange);
        // The label is looked up by the button's name with "Label" added, so the two names have to
        // be changed together. The smaller font suits a button only 100 wide.
        buyButton->gameObject->findChild("BuyCarColor " + key + "Label")->getComponent<Text>()->fontSize = 28;
        GameObject* coin = element(s, buy, key + "Coin", {0.5f, 0.5f}, {18, 0}, {30, 30});
        image(coin, "ui/coin.svg")->preserveAspect = true;
        Text* price = caption(s, buy, "priceColorText " + key, "0", {60, 0}, {80, 50}, 28, Color::white());
        price->outline = 2;
        ownedMark(s, b, key + "Owned", {0, -60});
        // The swatch, the tick and the selection text come after the three indexed children, so
        // they don't shift those positions. The garage and the icon component hold direct pointers
        // to them.
        GameObject* swatch = element(s, b, "IconColor " + key, {0.5f, 0.5f}, {0, 22}, {110, 70});
        Image* swatchImage = sliced(swatch, "ui/button.svg", 24);
        swatchImage->raycastTarget = false;
        // The arrays count from 0 and the names from 1, so "color01" belongs in slot 0. The tick
        // and the selection text below use the same shift.
        icons->IconColor[static_cast<size_t>(n - 1)] = swatchImage;
        GameObject* tick = element(s, b, "checkmarkColorObj " + key, {0.5f, 0.5f}, {70, 72}, {44, 44});
        image(tick, "ui/check.svg")->raycastTarget = false;
        garage->checkmarkColorObj[static_cast<size_t>(n - 1)] = tick;
        Text* t =
            caption(s, b, "colorTextSelected " + key, "Un select", {-22, 68}, {130, 26}, 19, {1, 0, 0, 1});
        t->outline = 2;
        garage->colorTextSelected[static_cast<size_t>(n - 1)] = t;

        // The component isn't given a colour number here. The number lives in the object names,
        // the tile's place and the array slots, so keep those in step.
        BuyAndChingeColor_Garage2* c = b->addComponent<BuyAndChingeColor_Garage2>();
        c->garage2 = garage;
        c->saveAndLoad = m.store;
        c->colorSubPriceText = sub;
        // The component pointer is captured by value, so each tile keeps calling its own component
        // after the loop has moved on. The tile selects the paint, while the small button inside
        // it buys.
        menu::bind(b->getComponent<Button>(), [c] { c->CheckmarkSelectColor(); });
        menu::bind(buyButton, [c] { c->BuyCarColor(); });
    }
}

// Follows the same pattern as the paint panel with ten tiles, five to a row, but the buy group has
// a different child order and the tiles carry a picture instead of a colour swatch.
void buildTyres(Scene& s, const menu::MenuScene& m, Garage2* garage) {
    GameObject* p = panel(s, m.canvas, "listTiresObj", "Tyres", kPanelPos, kPanelSize);
    garage->listTiresObj = p;
    Text* sub = caption(s, p, "subPriceTireText", "", {0, -335}, {400, 60}, 44, kRed);
    sub->outline = 3;
    for (int n = 1; n <= 10; ++n) {
        std::string key = "tire" + two(n);
        // Tyre 8 lands in column 2 of row 1, at x = 0 and y = -167.
        int col = (n - 1) % 5, row = (n - 1) / 5;
        Vec2 at{-340.0f + 170.0f * static_cast<float>(col), 118.0f - 285.0f * static_cast<float>(row)};
        GameObject* b = element(s, p, key, {0.5f, 0.5f}, at, {160, 260});
        b->addComponent<Button>();
        // 0: the background (with a second one inside); 1: the buy group (its child 3 the price);
        // 2: the owned mark.
        GameObject* back = fill(s, b, key + "Background");
        sliced(back, "ui/button.svg", 30);
        GameObject* inner = element(s, back, key + "Inner", {0.5f, 0.5f}, {0, 40}, {130, 130});
        sliced(inner, "ui/panel.svg", 30)->raycastTarget = false;
        GameObject* buy = element(s, b, key + "Buy", {0.5f, 0.5f}, {0, -70}, {150, 110});
        Button* buyButton = button(s, buy, "BuyCarTires " + key, "Buy", {0, -28}, {130, 52}, kOrange);
        buyButton->gameObject->findChild("BuyCarTires " + key + "Label")->getComponent<Text>()->fontSize = 28;
        GameObject* coin = element(s, buy, key + "Coin", {0.5f, 0.5f}, {-52, 26}, {30, 30});
        image(coin, "ui/coin.svg")->preserveAspect = true;
        // An empty element that takes child position 2, after the button and the coin, so that the
        // price becomes child 3. Removing it would move the price to another index.
        element(s, buy, key + "Spacer", {0.5f, 0.5f}, {0, 0}, {0, 0});
        Text* price = caption(s, buy, "priceTireText " + key, "0", {14, 26}, {110, 44}, 28, Color::white());
        price->outline = 2;
        // The shared badge is 170 wide, more than the 160 of a tyre tile, so it is made narrower
        // here.
        ownedMark(s, b, key + "Owned", {0, -80})->getComponent<RectTransform>()->sizeDelta = {140, 52};
        GameObject* icon = element(s, b, key + "Icon", {0.5f, 0.5f}, {0, 40}, {110, 110});
        // The key is also the picture's file name, so "tire01" loads trucks/tire01.svg. Renaming
        // the keys means renaming the pictures.
        Image* iconImage = image(icon, "trucks/" + key + ".svg");
        iconImage->preserveAspect = true;
        // The picture lies on top of the tile's button and would otherwise take the clicks meant
        // for selecting the tyre.
        iconImage->raycastTarget = false;
        GameObject* tick = element(s, b, "checkmarkTiresObj " + key, {0.5f, 0.5f}, {56, 64}, {44, 44});
        image(tick, "ui/check.svg")->raycastTarget = false;
        garage->checkmarkTiresObj[static_cast<size_t>(n - 1)] = tick;
        Text* t =
            caption(s, b, "tiresTextSelected " + key, "Un select", {-8, 100}, {112, 26}, 19, {1, 0, 0, 1});
        t->outline = 2;
        garage->tiresTextSelected[static_cast<size_t>(n - 1)] = t;

        BuyAndChingeTires_Garage2* c = b->addComponent<BuyAndChingeTires_Garage2>();
        c->garage2 = garage;
        c->saveAndLoad = m.store;
        c->subPriceTireText = sub;
        // As with the paints, the tile and the small button inside it call different operations on
        // the same component.
        menu::bind(b->getComponent<Button>(), [c] { c->ChingeCarTires(); });
        menu::bind(buyButton, [c] { c->BuyCarTires(); });
    }
}

// The parts of one upgrade panel, named after the panel's own fields.
struct UpgradeParts {
    // Carries pointers from upgradePanel to the template below, which copies them into the
    // component. It is only a temporary bundle and owns none of the objects.
    GameObject* panel;
    Image* highLight;
    Image* imageFill;
    Image* backgroundFill;
    Image* backgroundIcon;
    Text* priceText;
    Text* subPriceText;
    // This is the object that holds the buy button, and it is what the component receives. The
    // Button itself is the next field, used only to bind the click.
    GameObject* butt;
    Button* buy;
    GameObject* perfect;
};

struct UpgradeNames {
    // Filled by position in buildUpgrades. Twelve strings stand in a row, so two swapped names
    // would still compile and simply label the wrong parts.
    const char* panel;
    const char* title;
    const char* icon;
    const char* highLight;
    const char* imageFill;
    const char* backgroundFill;
    const char* backgroundIcon;
    const char* priceText;
    const char* subPriceText;
    const char* butt;
    const char* buyOperation;
    const char* perfect;
    Color color;
    // What the panel's line of upgrade figures shows.
    TruckFactsText::Shows shows;
};

// Builds only the visible parts, the same for the three upgrades, and attaches no purchase logic.
// The price row and the bar sit inside the highlighted frame; the deduction text, the buy button
// and the "Perfect!" badge sit directly on the panel.
UpgradeParts upgradePanel(Scene& s, const menu::MenuScene& m, const UpgradeNames& n) {
    UpgradeParts u{};
    u.panel = panel(s, m.canvas, n.panel, n.title, kPanelPos, kPanelSize);
    GameObject* hl = element(s, u.panel, n.highLight, {0.5f, 0.5f}, {0, 60}, {820, 360});
    u.highLight = sliced(hl, "ui/panel.svg", 40);
    u.highLight->raycastTarget = false;
    GameObject* iconBack = element(s, hl, n.backgroundIcon, {0.5f, 0.5f}, {-300, 40}, {170, 170});
    u.backgroundIcon = sliced(iconBack, "ui/button.svg", 40);
    u.backgroundIcon->raycastTarget = false;
    // The name is turned into a std::string first, because two C strings can't be joined with a
    // plus sign.
    GameObject* icon = element(s, iconBack, std::string(n.panel) + "Icon", {0.5f, 0.5f}, {0, 0}, {120, 120});
    image(icon, n.icon)->preserveAspect = true;
    // What this upgrade gives now and at its next step.
    Text* steps = caption(s, hl, std::string(n.panel) + "Steps", "", {90, 100}, {600, 50}, 28);
    auto* facts = steps->gameObject->addComponent<TruckFactsText>();
    facts->saveAndLoad = m.store;
    facts->factsText = steps;
    facts->shows = n.shows;
    GameObject* fillBack = element(s, hl, n.backgroundFill, {0.5f, 0.5f}, {90, 20}, {560, 70});
    u.backgroundFill = sliced(fillBack, "ui/slider_track.svg", 18);
    u.backgroundFill->raycastTarget = false;
    // The bar is centred in its track and slightly smaller, which leaves a border of 10 at the
    // ends and 9 above and below.
    GameObject* fillObj = element(s, fillBack, n.imageFill, {0.5f, 0.5f}, {0, 0}, {540, 52});
    u.imageFill = image(fillObj, "ui/bar_fill.svg", n.color);
    // The type and the method are both set so that the fill amount cuts the bar horizontally. The
    // amount itself isn't set here.
    u.imageFill->type = ImageType::Filled;
    u.imageFill->fillMethod = FillMethod::Horizontal;
    u.imageFill->raycastTarget = false;
    GameObject* priceRow =
        element(s, hl, std::string(n.panel) + "PriceRow", {0.5f, 0.5f}, {90, -80}, {560, 70});
    GameObject* coin = element(s, priceRow, std::string(n.panel) + "Coin", {0.5f, 0.5f}, {-120, 0}, {60, 60});
    image(coin, "ui/coin.svg")->preserveAspect = true;
    u.priceText = caption(s, priceRow, n.priceText, "0", {40, 0}, {260, 70}, 52, kInk, TextAlign::Left);
    u.subPriceText = caption(s, u.panel, n.subPriceText, "", {0, -160}, {400, 70}, 52, kRed);
    u.subPriceText->outline = 3;
    u.butt = element(s, u.panel, n.butt, {0.5f, 0.5f}, {0, -262}, {420, 130});
    u.buy = button(s, u.butt, n.buyOperation, "Upgrade", {0, 0}, {420, 130});
    // The badge has the same place and size as the buy button's holder, so the two are meant to be
    // shown one at a time.
    u.perfect = element(s, u.panel, n.perfect, {0.5f, 0.5f}, {0, -262}, {420, 130});
    sliced(u.perfect, "ui/button.svg", 40, kYellow)->raycastTarget = false;
    label(s, u.perfect, std::string(n.perfect) + "Label", "Perfect!", 52, Color::white())->outline = 4;
    return u;
}

// The resting and flash colours of an upgrade panel's four images, with its bar in `tint`.
void colours(const UpgradePanel& v, Color tint) {
    // The view is const, yet these writes reach the component, because the view's members refer to
    // the component's own fields.
    v.normal.highLight = Color::white();
    v.normal.backgroundFill = Color::white();
    // Of the four resting colours only the bar's depends on the upgrade. The flash colours are the
    // same for the three panels.
    v.normal.fill = tint;
    v.normal.backgroundIcon = {0.85f, 0.88f, 0.95f, 1};
    v.change.highLight = {1, 0.96f, 0.7f, 1};
    v.change.backgroundFill = {1, 0.9f, 0.5f, 1};
    v.change.fill = kYellow;
    v.change.backgroundIcon = kYellow;
}

// An upgrade panel with its component, whose fields are set through the view its upgrade logic
// uses, and its buy button bound to the component's `buy`. Returns the panel.
template <class Panel>
GameObject* upgrade(Scene& s, const menu::MenuScene& m, Garage2* garage, const UpgradeNames& n,
                    void (Panel::*buy)()) {
    // The panel type is deduced from the member function passed in, so a call doesn't have to name
    // it. The parts are built first, because the component is added to the panel object they
    // create.
    UpgradeParts u = upgradePanel(s, m, n);
    auto* component = u.panel->addComponent<Panel>();
    const UpgradePanel v = component->panel();
    v.saveAndLoad = m.store;
    // Writing through the view lets one template fill three component classes without knowing how
    // each of them names its fields.
    v.garage2 = garage;
    v.images.highLight = u.highLight;
    v.images.fill = u.imageFill;
    v.images.backgroundFill = u.backgroundFill;
    v.images.backgroundIcon = u.backgroundIcon;
    v.priceText = u.priceText;
    v.subPriceText = u.subPriceText;
    v.buyButton = u.butt;
    v.perfect = u.perfect;
    colours(v, n.color);
    // Captures the component and the member function pointer by value, as both are locals of this
    // call and the click comes long after it has returned.
    menu::bind(u.buy, [component, buy] { (component->*buy)(); });
    return u.panel;
}

void buildUpgrades(Scene& s, const menu::MenuScene& m, Garage2* garage) {
    // The returned panel goes into its own garage field. buildGarage hides the panels through
    // these fields, so a panel left unassigned would be missed there.
    garage->sliderTankObj =
        upgrade(s, m, garage,
                {"sliderTankObj", "Fuel tank", "ui/fuel.svg", "tankhighLight", "tankImageFill",
                 "tankbackgroundFill", "tankBackgroundIcon", "tankPriceText", "tankSubPriceText", "tankButt",
                 "BuyTankButton", "tankPerfect", kOrange, TruckFactsText::Shows::Tank},
                &SliderTank_Garage2::BuyTankButton);
    garage->sliderEngineObj =
        upgrade(s, m, garage,
                {"sliderEngineObj", "Engine", "ui/engine.svg", "engineHighLight", "engineImageFill",
                 "engineBackgroundFill", "engineBackgroundIcon", "enginePriceText", "engineSubPriceText",
                 "engineButt", "BuyEngineButton", "EnginePerfect", kRed, TruckFactsText::Shows::Engine},
                &SliderEngine_Garage2::BuyEngineButton);
    garage->sliderTransObj =
        upgrade(s, m, garage,
                {"sliderTransObj", "Gearbox", "ui/gear.svg", "transHighLight", "transImageFill",
                 "transBackgroundFill", "transBackgroundIcon", "transPriceText", "transSubPriceText",
                 "transButt", "BuyTransButton", "TransPerfect", kBlue, TruckFactsText::Shows::Gearbox},
                &SliderTrans_Garage2::BuyTransButton);
}

// The order matters. The garage and its sounds come first, then the panels, which store pointers
// in the garage, then the step that hides them, and last the messages and the buttons that call
// the garage.
void buildGarage(Scene& s) {
    menu::MenuScene m = menu::base(s, "menus/background.svg", true);
    menu::title(s, m.canvas, "Garage");
    // The coin offer moves to the left, clear of the panels.
    m.coinOffer->getComponent<RectTransform>()->set({0, 1}, {190, -210}, {300, 150});

    GameObject* garageObj = s.createObject("Garage2");
    Garage2* garage = garageObj->addComponent<Garage2>();
    garage->saveAndLoad = m.store;
    // The component joins the menu's existing sounds object. The five purchase sounds use the same
    // clip name but are separate entries, so one of them can be changed without touching the
    // others.
    AllSoundGarage2* sounds = m.sounds->addComponent<AllSoundGarage2>();
    sounds->buy_Tank_Sound = menu::sound(s, m, "buy_Tank_Sound", "purchase");
    sounds->buy_Engine_Sound = menu::sound(s, m, "buy_Engine_Sound", "purchase");
    sounds->buy_Trans_Sound = menu::sound(s, m, "buy_Trans_Sound", "purchase");
    sounds->buy_wheel_Sound = menu::sound(s, m, "buy_wheel_Sound", "purchase");
    sounds->buy_color_Sound = menu::sound(s, m, "buy_color_Sound", "purchase");
    sounds->balance_NotEn_Sound = menu::sound(s, m, "balance_NotEn_Sound", "refusal");
    sounds->sub_Balance_Sound = menu::sound(s, m, "sub_Balance_Sound", "moneyOut");
    sounds->button_Click_Sound = menu::sound(s, m, "button_Click_Sound", "buttonClick");
    sounds->chinge_wheel_Sound = menu::sound(s, m, "chinge_wheel_Sound", "tyreChange");
    sounds->chinge_color_Sound = menu::sound(s, m, "chinge_color_Sound", "paintChange");
    sounds->go_Level_Sound = menu::sound(s, m, "go_Level_Sound", "buttonGo");
    sounds->go_Back_Sound = menu::sound(s, m, "go_Back_Sound", "buttonBack");
    sounds->cunterSound = menu::sound(s, m, "cunterSound", "counter");
    garage->allSoundGarage2 = sounds;

    // The ten truck pictures, one shown.
    GameObject* stand = element(s, m.canvas, "Stand", {0.5f, 0.5f}, {-470, -120}, {820, 60});
    sliced(stand, "ui/button.svg", 28, {0.3f, 0.28f, 0.4f, 1})->raycastTarget = false;
    // Made after the stand and under a parent of its own, so the pictures can be handled as a
    // group through carsObj.
    GameObject* cars = element(s, m.canvas, "carsObj", {0.5f, 0.5f}, {-470, 10}, {820, 420});
    // The pictures are added in the order 0 to 9 and start hidden. Nothing here chooses one; that
    // is left to code that runs after the scene is built.
    for (int k = 0; k < 10; ++k)
        menu::garagePicture(s, cars, k, {0, 0}, 760)->setActive(false);
    garage->carsObj = cars;
    // What the truck on the stand gives at its upgrade steps.
    Text* facts = caption(s, m.canvas, "garageFactsText", "", {-470, -190}, {900, 50}, 30, Color::white());
    facts->outline = 3;
    // Unlike the upgrade panels, this one leaves `shows` at its default instead of picking a
    // single upgrade.
    auto* factsOf = facts->gameObject->addComponent<TruckFactsText>();
    factsOf->saveAndLoad = m.store;
    factsOf->factsText = facts;

    // These three calls fill the panel fields that the loop below reads, so they have to come
    // before it.
    buildColors(s, m, garage);
    buildTyres(s, m, garage);
    buildUpgrades(s, m, garage);
    // The panels start hidden, so their buttons first start when the panel opens, after the garage
    // has found the truck's paint and tyres.
    for (GameObject* p : {garage->listColorObj, garage->listTiresObj, garage->sliderTankObj,
                          garage->sliderEngineObj, garage->sliderTransObj})
        p->setActive(false);

    // Purchase messages.
    GameObject* messages = s.createObject("GarageAnim");
    Animator* anim = messages->addComponent<Animator>();
    // The resting state gathers one hide entry per message in the loop below, so that no message
    // stays visible while the animator rests.
    auto& idle = anim->addState("idle");
    struct Message {
        // The first string names the animator state and the second the text object in the scene.
        // They are used separately, so changing the wording shown doesn't affect the state.
        const char* state;
        const char* name;
        const char* text;
        Color color;
    } list[] = {{"buyColorAnim", "NewPaintMessage", "New paint!", kGreen},
                {"buyTireAnim", "NewTyresMessage", "New tyres!", kGreen},
                {"buyTankAnim", "TankMessage", "Bigger fuel tank!", kGreen},
                {"buyEngineAnim", "EngineMessage", "Stronger engine!", kGreen},
                {"buyTransAnim", "TransMessage", "Better gearbox!", kGreen},
                {"noGoldAnim", "NotEnoughCoins", "Not enough coins", {1, 0.35f, 0.3f, 1}}};
    for (const Message& msg : list) {
        // Over the truck, clear of the coin offer under the back button.
        Text* t = caption(s, m.overlayCanvas, msg.name, msg.text, {-420, 200}, {900, 100}, 66, msg.color);
        t->outline = 6;
        // A message needs both calls: this one gives it a state that shows it, and the next hides
        // it in the resting state.
        menu::popState(*anim, msg.state, t->gameObject, 1.4f);
        menu::hideAtRest(idle, t->gameObject);
    }
    garage->GarageAnim = anim;
    // The garage uses the store's own balance animator instead of making a second one.
    garage->BalanceAnim = m.store->BalanceAnim;

    // The panel row and the ways out.
    struct PanelButton {
        const char* name;
        const char* text;
        Color color;
        // A pointer to a garage method, so that the table can pair each button with its operation
        // and one loop can bind them.
        void (Garage2::*op)();
    } row[] = {{"ColorButton", "Paint", kYellow, &Garage2::ColorButton},
               {"TiersButton", "Tyres", kInk, &Garage2::TiersButton},
               {"TankButton", "Fuel tank", kOrange, &Garage2::TankButton},
               {"EngineButton", "Engine", kRed, &Garage2::EngineButton},
               {"TransButton", "Gearbox", kBlue, &Garage2::TransButton}};
    // The count has to match the table. The centres run from x = -830 to 250 in steps of 270, and
    // buttons 250 wide leave a gap of 20.
    for (int i = 0; i < 5; ++i) {
        Button* b = button(s, m.canvas, row[i].name, row[i].text, {0, 0}, {250, 110}, row[i].color);
        // The button helper takes no anchor, so the button is made at a dummy position and then
        // fixed to the bottom centre of the canvas.
        b->gameObject->getComponent<RectTransform>()->set(
            {0.5f, 0}, {-830.0f + 270.0f * static_cast<float>(i), 80}, {250, 110});
        // Copied out of the table because the table is a local array. A lambda that referred to
        // the row would point at dead storage once buildGarage has returned.
        auto op = row[i].op;
        menu::bind(b, [garage, op] { (garage->*op)(); });
    }
    Button* levels = button(s, m.canvas, "LevelsButton", "Levels", {0, 0}, {320, 120});
    // Anchored to the bottom right corner and not to the centre like the row, so it keeps its
    // distance from the screen's edge.
    levels->gameObject->getComponent<RectTransform>()->set({1, 0}, {-210, 80}, {320, 120});
    menu::bind(levels, [garage] { garage->LevelsButton(); });
    // Start on a gamepad works as this button too. The first list is empty, so no other input is
    // bound here.
    bindControl(*levels->gameObject, {}, {GamepadButton::Start}).label = "levels";
    menu::bind(menu::backButton(s, m.canvas, "ExitButton", "Back"), [garage] { garage->ExitButton(); });
}

// Constructed during static initialisation with the builder as a function pointer, so no code in
// this file calls buildGarage itself.
SceneCatalog::Entry garageScene(3, "garage", buildGarage);

}  // namespace
}  // namespace hh
