#include "scenes/MenuPieces.h"

#include "navigation/loadingScript.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "progress/SAVEandLOAD.h"
#include "scenes/Build.h"

namespace hh::menu {

using namespace build;

namespace {

// Clicks its button on Escape (when no control has the keyboard focus) or the gamepad's B.
class BackKey : public Component {
public:
    Button* button = nullptr;
    void onFrame() override {
        if (!button || !button->isInteractable()) return;
        UiSystem* ui = Engine::current().findSystem<UiSystem>();
        bool focused = ui && ui->focused();
        if ((Input::keyDown(Key::Escape) && !focused) || Input::gamepadButtonDown(GamepadButton::East)) button->click();
    }
};

// Truck prices in coins and the star totals they need, by truck index.
constexpr int32_t kTruckPrice[10] = {0, 2500, 6000, 11000, 17000, 24000, 32000, 42000, 54000, 68000};
constexpr int32_t kTruckStars[10] = {0, 3, 8, 14, 21, 29, 38, 48, 60, 74};

}  // namespace

MenuScene base(Scene& s, const std::string& backdrop, bool balanceBar) {
    MenuScene m;
    GameObject* cam = s.createObject("Main Camera");
    cam->addComponent<Camera>()->backgroundColor = {0.37f, 0.72f, 0.95f, 1};

    m.canvas = canvas(s, "Canvas");
    // The backdrop stretches over the whole canvas, whatever the screen's shape.
    GameObject* back = fill(s, m.canvas, "Backdrop");
    image(back, backdrop)->raycastTarget = false;

    GameObject* storeObj = s.createObject("SAVEandLoadScript");
    m.store = storeObj->addComponent<SAVEandLOAD>();
    truckPrices(*m.store);
    m.sounds = s.createObject("Sounds");
    m.store->moneySound = sound(s, m, "moneySound", "money");

    // The ten tyre pictures (never drawn: the wheels copy their art).
    GameObject* tyres = s.createObject("tiers");
    for (int i = 0; i < 10; ++i) {
        std::string n = (i < 9 ? "tire0" : "tire") + std::to_string(i + 1);
        GameObject* o = s.createObject(n + "Picture", tyres);
        o->addComponent<RectTransform>();
        m.store->tiers.push_back(image(o, "menus/" + n + ".svg"));
    }
    tyres->setActive(false);

    if (balanceBar) {
        GameObject* top = element(s, m.canvas, "BalanceBar", {1, 1}, {-230, -62}, {400, 96});
        sliced(top, "ui/panel.svg", 44, {0.24f, 0.22f, 0.36f, 0.92f});
        GameObject* coin = element(s, top, "CoinIcon", {0, 0.5f}, {58, 0}, {72, 72});
        image(coin, "ui/coin.svg")->preserveAspect = true;
        Text* t = caption(s, top, "textBalance", " 0", {40, 0}, {280, 70}, 50, Color::white(), TextAlign::Left);
        t->outline = 4;
        m.store->textBalance = t;
        GameObject* anim = s.createObject("BalanceAnim", top);
        Animator* a = anim->addComponent<Animator>();
        a->addState("idle");
        auto& down = a->addState("subBalance", true);
        down.tracks.push_back({Animator::Property::Scale,
                               top,
                               {Animator::key(0, 1, 1), Animator::key(0.1f, 1.06f, 1.06f), Animator::key(0.2f, 1, 1)}});
        a->addTransition("", "subBalance", {{"subBalance", true}});
        a->addTransition("subBalance", "idle", {{"subBalance", false}});
        m.store->BalanceAnim = a;
    }

    // The loading overlay: a dimmed screen with a bar and its caption.
    m.overlayCanvas = canvas(s, "OverlayCanvas", 50);
    GameObject* panelObj = fill(s, m.overlayCanvas, "loadingPanal");
    rect(panelObj, {0.1f, 0.09f, 0.16f, 0.9f});
    GameObject* card = panel(s, panelObj, "LoadingCard", "", {0, 0}, {900, 260});
    (void)card;
    Slider* bar = slider(s, card, "slider_loading", {0, -30}, {760, 64}, 0, kGreen);
    bar->interactable = false;
    if (GameObject* knob = bar->gameObject->findChild("HandleArea")) knob->setActive(false);
    Text* caption0 = caption(s, card, "loadingText", "Loading...", {0, 60}, {760, 70}, 50, kInk);
    GameObject* loaderObj = s.createObject("loadingScript");
    m.loader = loaderObj->addComponent<::loadingScript>();
    m.loader->saveAndLoad = m.store;
    m.loader->loadingPanal = panelObj;
    m.loader->slider_loading = bar;
    m.loader->loadingText = caption0;
    m.loader->timeForLoading = 1;
    m.store->loadingScript = m.loader;
    return m;
}

AudioSource* sound(Scene& s, const MenuScene& m, const std::string& name, const std::string& clip) {
    GameObject* o = s.createObject(name, m.sounds);
    AudioSource* a = o->addComponent<AudioSource>();
    a->setClip(SoundBank::get(clip));
    a->setLoop(SoundBank::loops(clip));
    return a;
}

Text* title(Scene& s, GameObject* canvasObj, const std::string& text) {
    Text* t = caption(s, canvasObj, "ScreenTitle", text, {0, 0}, {900, 110}, 72, Color::white());
    t->gameObject->getComponent<RectTransform>()->set({0.5f, 1}, {0, -70}, {900, 110});
    t->outline = 6;
    return t;
}

void truckPrices(SAVEandLOAD& store) {
    store.storgeCarPrice = std::make_shared<std::vector<int32_t>>(std::begin(kTruckPrice), std::end(kTruckPrice));
    store.storgeStarsRequired = std::make_shared<std::vector<int32_t>>(std::begin(kTruckStars), std::end(kTruckStars));
}

void popState(Animator& animator, const std::string& state, GameObject* message, float seconds) {
    auto& st = animator.addState(state);
    st.tracks.push_back({Animator::Property::Alpha,
                         message,
                         {Animator::key(0, 0), Animator::key(0.12f, 1), Animator::key(seconds * 0.75f, 1),
                          Animator::key(seconds, 0)}});
    st.tracks.push_back({Animator::Property::Scale,
                         message,
                         {Animator::key(0, 0.6f, 0.6f), Animator::key(0.15f, 1.1f, 1.1f), Animator::key(0.25f, 1, 1)}});
}

TruckArt truckArt(int k) {
    TruckArt a;
    a.body = "sandbox/truck_body.svg";
    static constexpr int kWheels[10] = {2, 2, 2, 2, 2, 3, 3, 5, 5, 6};
    a.wheels = kWheels[k];
    if (a.wheels >= 5) a.trailer = "menus/trailer.svg";
    return a;
}

namespace {

// Wheel centres along the picture, as fractions of its width (x) and height (y) from its centre.
Vec2 wheelSpot(int wheels, int i) {
    static const float two[] = {-0.3f, 0.3f};
    static const float three[] = {-0.32f, 0.12f, 0.32f};
    static const float five[] = {-0.42f, -0.28f, 0.05f, 0.2f, 0.38f};
    static const float six[] = {-0.44f, -0.32f, -0.02f, 0.1f, 0.26f, 0.4f};
    const float* xs = wheels == 2 ? two : wheels == 3 ? three : wheels == 5 ? five : six;
    return {xs[i], -0.32f};
}

}  // namespace

GameObject* cardPicture(Scene& s, GameObject* parent, int k, Vec2 pos, float width) {
    TruckArt art = truckArt(k);
    float h = width * 0.5f;
    GameObject* pic = element(s, parent, "TruckPicture", {0.5f, 0.5f}, pos, {width, h});
    bool trailer = !art.trailer.empty();
    float bodyW = trailer ? width * 0.5f : width;
    GameObject* body1 = element(s, pic, "Body", {0.5f, 0.5f}, {trailer ? width * 0.25f : 0, 0}, {bodyW, bodyW * 200 / 460});
    image(body1, art.body)->preserveAspect = true;
    for (int i = 0; i < 6; ++i) {
        bool used = i < art.wheels;
        Vec2 at = used ? wheelSpot(art.wheels, i) : Vec2{0, -0.32f};
        GameObject* w = element(s, pic, "Wheel" + std::to_string(i + 1), {0.5f, 0.5f}, {at.x * width, at.y * h + h * 0.1f},
                                {width * 0.17f, width * 0.17f});
        image(w, "sandbox/wheel.svg")->preserveAspect = true;
        if (i == 0) {
            // The second body rides on the first wheel's object; it is drawn only for trucks with a trailer.
            GameObject* b2 = element(s, w, "Body2", {0.5f, 0.5f}, {width * 0.17f, width * 0.13f}, {width * 0.48f, width * 0.2f});
            image(b2, trailer ? art.trailer : art.body)->preserveAspect = true;
            b2->setActive(trailer);
        }
        w->setActive(used);
    }
    return pic;
}

GameObject* garagePicture(Scene& s, GameObject* parent, int k, Vec2 pos, float width) {
    TruckArt art = truckArt(k);
    float h = width * 0.5f;
    bool trailer = !art.trailer.empty();
    GameObject* pic = element(s, parent, "car" + std::string(k < 9 ? "0" : "") + std::to_string(k + 1), {0.5f, 0.5f},
                              pos, {trailer ? width * 0.5f : width, h * 0.9f});
    image(pic, art.body)->preserveAspect = true;
    float bodyX = trailer ? width * 0.25f : 0;
    pic->getComponent<RectTransform>()->setAnchoredPosition({pos.x + bodyX, pos.y});
    for (int i = 0; i < 6; ++i) {
        bool used = i < art.wheels;
        Vec2 at = used ? wheelSpot(art.wheels, i) : Vec2{0, -0.32f};
        GameObject* w = element(s, pic, "Wheel" + std::to_string(i + 1), {0.5f, 0.5f},
                                {at.x * width - bodyX, at.y * h - h * 0.05f}, {width * 0.17f, width * 0.17f});
        image(w, "sandbox/wheel.svg")->preserveAspect = true;
        if (i == 0) {
            GameObject* b2 = element(s, w, "Body2", {0.5f, 0.5f}, {width * 0.17f, width * 0.13f}, {width * 0.48f, width * 0.2f});
            image(b2, trailer ? art.trailer : art.body)->preserveAspect = true;
            b2->setActive(trailer);
        }
        w->setActive(used);
    }
    return pic;
}

Button* backButton(Scene& s, GameObject* canvasObj, const std::string& name, const std::string& text) {
    Button* b = button(s, canvasObj, name, text, {0, 0}, {300, 110}, kOrange);
    b->gameObject->getComponent<RectTransform>()->set({0, 1}, {190, -70}, {300, 110});
    b->gameObject->addComponent<BackKey>()->button = b;
    return b;
}

}  // namespace hh::menu
