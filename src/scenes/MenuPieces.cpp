#include "scenes/MenuPieces.h"

#include "platform/services/AdOverlay.h"

#include <algorithm>

#include "navigation/loadingScript.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/render/SvgArt.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progress/SAVEandLOAD.h"
#include "scenes/Build.h"
#include "scenes/CoinOffer.h"
#include "scenes/TruckPrefab.h"

namespace hh::menu {

using namespace build;

namespace {

// The sky's colour above and beside the backdrop picture (its upper sky as drawn).
constexpr Color kSky{0.8f, 0.92f, 1, 1};

// Truck prices in coins and the star totals they need, by truck index.
constexpr int32_t kTruckPrice[10] = {0, 2500, 6000, 11000, 17000, 24000, 32000, 42000, 54000, 68000};
constexpr int32_t kTruckStars[10] = {0, 3, 8, 14, 21, 29, 38, 48, 60, 74};

}  // namespace

GameObject* backdrop(Scene& s, GameObject* canvasObj, const std::string& name, const std::string& art,
                     Color sky) {
    // The picture keeps its 16:9 shape at the bottom of the screen; a taller screen shows more sky
    // above it, a wider one the sky and the ground's bands beside it.
    GameObject* holder = fill(s, canvasObj, name);
    rect(holder, sky)->raycastTarget = false;
    GameObject* grass = element(s, holder, name + "Grass", {0, 0}, {0, 0}, {0, 300});
    grass->getComponent<RectTransform>()->set({0, 0}, {0, 0}, {0, 300}, {0.5f, 0});
    grass->getComponent<RectTransform>()->anchorMax = {1, 0};
    rect(grass, {0.24f, 0.56f, 0.2f, 1})->raycastTarget = false;
    GameObject* road = element(s, holder, name + "Road", {0, 0}, {0, 0}, {0, 125});
    road->getComponent<RectTransform>()->set({0, 0}, {0, 0}, {0, 125}, {0.5f, 0});
    road->getComponent<RectTransform>()->anchorMax = {1, 0};
    rect(road, {0.54f, 0.42f, 0.29f, 1})->raycastTarget = false;
    if (art.empty()) return holder;
    GameObject* picture = element(s, holder, name + "Picture", {0.5f, 0}, {0, 0}, {1920, 1080});
    picture->getComponent<RectTransform>()->set({0.5f, 0}, {0, 0}, {1920, 1080}, {0.5f, 0});
    image(picture, art)->raycastTarget = false;
    return holder;
}

MenuScene base(Scene& s, const std::string& backdropArt, bool balanceBar) {
    MenuScene m;
    GameObject* cam = s.createObject("Main Camera");
    cam->addComponent<Camera>()->backgroundColor = {0.37f, 0.72f, 0.95f, 1};

    m.canvas = canvas(s, "Canvas");
    // The backdrop stretches over the whole canvas, whatever the screen's shape.
    backdrop(s, m.canvas, "Backdrop", backdropArt, kSky);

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
        m.store->tiers.push_back(image(o, "trucks/" + n + ".svg"));
    }
    tyres->setActive(false);

    if (balanceBar) {
        GameObject* top = element(s, m.canvas, "BalanceBar", {1, 1}, {-230, -62}, {400, 96});
        sliced(top, "ui/panel.svg", 44, {0.24f, 0.22f, 0.36f, 0.92f});
        GameObject* coin = element(s, top, "CoinIcon", {0, 0.5f}, {58, 0}, {72, 72});
        image(coin, "ui/coin.svg")->preserveAspect = true;
        Text* t =
            caption(s, top, "textBalance", " 0", {40, 0}, {280, 70}, 50, Color::white(), TextAlign::Left);
        t->outline = 4;
        m.store->textBalance = t;
        GameObject* anim = s.createObject("BalanceAnim", top);
        Animator* a = anim->addComponent<Animator>();
        a->addState("idle");
        auto& down = a->addState("subBalance", true);
        down.tracks.push_back(
            {Animator::Property::Scale,
             top,
             {Animator::key(0, 1, 1), Animator::key(0.1f, 1.06f, 1.06f), Animator::key(0.2f, 1, 1)}});
        a->addTransition("", "subBalance", {{"subBalance", true}});
        a->addTransition("subBalance", "idle", {{"subBalance", false}});
        m.store->BalanceAnim = a;
        m.coinOffer = buildCoinOffer(s, m.canvas, m.store, a);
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
    return build::sound(s, m.sounds, name, clip, SoundBank::loops(clip));
}

Text* title(Scene& s, GameObject* canvasObj, const std::string& text) {
    // Just below the banner's strip, which stays free for the advertisement.
    Text* t = caption(s, canvasObj, "ScreenTitle", text, {0, 0}, {900, 90}, 64, Color::white());
    t->gameObject->getComponent<RectTransform>()->set({0.5f, 1}, {0, -AdOverlay::kBannerStripHeight - 48},
                                                      {900, 90});
    t->outline = 6;
    return t;
}

void truckPrices(SAVEandLOAD& store) {
    store.storgeCarPrice =
        std::make_shared<std::vector<int32_t>>(std::begin(kTruckPrice), std::end(kTruckPrice));
    store.storgeStarsRequired =
        std::make_shared<std::vector<int32_t>>(std::begin(kTruckStars), std::end(kTruckStars));
}

void popState(Animator& animator, const std::string& state, GameObject* message, float seconds) {
    auto& st = animator.addState(state);
    st.tracks.push_back({Animator::Property::Alpha,
                         message,
                         {Animator::key(0, 0), Animator::key(0.12f, 1), Animator::key(seconds * 0.75f, 1),
                          Animator::key(seconds, 0)}});
    st.tracks.push_back(
        {Animator::Property::Scale,
         message,
         {Animator::key(0, 0.6f, 0.6f), Animator::key(0.15f, 1.1f, 1.1f), Animator::key(0.25f, 1, 1),
          Animator::key(seconds - 0.01f, 1, 1), Animator::key(seconds, 0, 0)}});
    message->transform.setLocalScale({0, 0});
}

void hideAtRest(Animator::State& idle, GameObject* message) {
    idle.tracks.push_back({Animator::Property::Scale, message, {Animator::key(0, 0, 0)}});
}

namespace {

// The body art's size in design units (ten art pixels a unit).
Vec2 artSize(const std::string& sprite) {
    const SvgInfo& info = SvgArt::info(sprite);
    return info.ok ? info.size * (1 / truck::kArtPerUnit) : Vec2{1, 1};
}

std::string truckArtName(int k) {
    return std::string("trucks/car") + (k < 9 ? "0" : "") + std::to_string(k + 1);
}

struct Layout {
    float unit;   // canvas units per design unit
    Vec2 centre;  // the picture's centre, in design units from the body's origin
    Vec2 bodySize, bodyCentre, secondCentre;
    Vec2 secondSize;
};

Layout layout(int k, float width) {
    const truck::TruckPicture sh = truck::picture(k);
    Layout l;
    l.bodySize = artSize(truckArtName(k) + "_body.svg");
    Vec2 lo{-sh.pivot.x * l.bodySize.x, -sh.pivot.y * l.bodySize.y};
    Vec2 hi{lo.x + l.bodySize.x, lo.y + l.bodySize.y};
    l.bodyCentre = (lo + hi) * 0.5f;
    if (sh.second) {
        l.secondSize = artSize(truckArtName(k) + "_body2.svg") * sh.secondScale;
        Vec2 slo = sh.secondAt - Vec2{sh.secondPivot.x * l.secondSize.x, sh.secondPivot.y * l.secondSize.y};
        l.secondCentre = slo + l.secondSize * 0.5f;
        lo = {std::min(lo.x, slo.x), std::min(lo.y, slo.y)};
        hi = {std::max(hi.x, slo.x + l.secondSize.x), std::max(hi.y, slo.y + l.secondSize.y)};
    }
    float r = 5 * sh.wheelScale;
    for (int i = 0; i < truck::wheelCount(k); ++i) {
        Vec2 a = truck::axle(k, i);
        lo = {std::min(lo.x, a.x - r), std::min(lo.y, a.y - r)};
        hi = {std::max(hi.x, a.x + r), std::max(hi.y, a.y + r)};
    }
    l.centre = (lo + hi) * 0.5f;
    l.unit = width / (hi.x - lo.x);
    return l;
}

// The body image (tinted by the paint) with its untinted trim drawn over it.
GameObject* bodyImage(Scene& s, GameObject* parent, const std::string& name, int k, Vec2 pos, Vec2 size,
                      bool trim) {
    GameObject* b = element(s, parent, name, {0.5f, 0.5f}, pos, size);
    image(b, truckArtName(k) + "_body.svg")->raycastTarget = false;
    if (trim) image(fill(s, b, name + "Trim"), truckArtName(k) + "_trim.svg")->raycastTarget = false;
    return b;
}

// Wheels 1..6 under `parent`, at their axles (`origin` is the body's origin in the parent's space);
// wheel 1 carries the second body part. Wheels the truck does not have are hidden.
void wheels(Scene& s, GameObject* parent, int k, const Layout& l, Vec2 origin) {
    const truck::TruckPicture sh = truck::picture(k);
    float d = 10 * sh.wheelScale * l.unit;
    Vec2 first;
    for (int i = 0; i < 6; ++i) {
        bool used = i < truck::wheelCount(k);
        Vec2 at = used ? origin + truck::axle(k, i) * l.unit : origin;
        if (i == 0) first = at;
        GameObject* w = element(s, parent, "Wheel" + std::to_string(i + 1), {0.5f, 0.5f}, at, {d, d});
        image(w, "trucks/tire01.svg")->raycastTarget = false;
        w->setActive(used);
        if (i == 0 && sh.second) {
            Vec2 c = origin + l.secondCentre * l.unit - first;
            GameObject* b2 = element(s, w, "Body2", {0.5f, 0.5f}, c, l.secondSize * l.unit);
            image(b2, truckArtName(k) + "_body2.svg")->raycastTarget = false;
            if (k != 9)
                image(fill(s, b2, "Body2Trim"), truckArtName(k) + "_body2_trim.svg")->raycastTarget = false;
        }
    }
}

}  // namespace

// The driver in the cab, as the level draws it (the art's origin 42 % up its height, on the head),
// under `parent` whose centre is the body's art centre.
void driverImage(Scene& s, GameObject* parent, int k, const Layout& l) {
    const truck::TruckPicture sh = truck::picture(k);
    const Vec2 size{sh.headRadius * 2.6f, sh.headRadius * 2.6f * 140 / 120};
    const Vec2 at = sh.head + Vec2{0, 0.08f * size.y} - l.bodyCentre;
    image(element(s, parent, "Driver", {0.5f, 0.5f}, at * l.unit, size * l.unit), "trucks/driver.svg")
        ->raycastTarget = false;
}

GameObject* cardPicture(Scene& s, GameObject* parent, int k, Vec2 pos, float width) {
    Layout l = layout(k, width);
    GameObject* pic = element(s, parent, "TruckPicture", {0.5f, 0.5f}, pos, {width, width * 0.5f});
    Vec2 origin = l.centre * -l.unit;
    // Body, then the driver seen through the window, then the trim over both.
    GameObject* body =
        bodyImage(s, pic, "Body", k, origin + l.bodyCentre * l.unit, l.bodySize * l.unit, false);
    driverImage(s, body, k, l);
    image(fill(s, body, "BodyTrim"), truckArtName(k) + "_trim.svg")->raycastTarget = false;
    wheels(s, pic, k, l, origin);
    return pic;
}

GameObject* garagePicture(Scene& s, GameObject* parent, int k, Vec2 pos, float width) {
    Layout l = layout(k, width);
    std::string id = std::string("car") + (k < 9 ? "0" : "") + std::to_string(k + 1);
    // The picture is the body image itself; its children are the wheels (positions from its centre).
    Vec2 bodyAt = pos + (l.bodyCentre - l.centre) * l.unit;
    GameObject* pic = bodyImage(s, parent, id, k, bodyAt, l.bodySize * l.unit, false);
    // The trim is a second image on the picture itself (drawn after the painted body and before the
    // wheels): the picture's children must be its wheels, first to last.
    image(pic, truckArtName(k) + "_trim.svg")->raycastTarget = false;
    wheels(s, pic, k, l, l.bodyCentre * -l.unit);
    // After the wheels (the picture's first children): the driver, over the trim.
    driverImage(s, pic, k, l);
    return pic;
}

Button* backButton(Scene& s, GameObject* canvasObj, const std::string& name, const std::string& text) {
    Button* b = button(s, canvasObj, name, text, {0, 0}, {300, 110}, kOrange);
    b->gameObject->getComponent<RectTransform>()->set({0, 1}, {190, -70}, {300, 110});
    return closeKey(b);
}

}  // namespace hh::menu
