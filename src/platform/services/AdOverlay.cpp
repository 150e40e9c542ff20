/*
 * Builds the tree of UI objects that draws the advertisements once, then keeps it in step with the
 * network. build() creates the banner layer and the full-screen card, both hidden, and keeps
 * pointers to the parts that change. show() takes the banner and the open advertisement of the
 * moment, switches the two layers on or off and refills one when its creative differs from the one
 * remembered. While a full-screen advertisement is open, show() also runs refreshCountdown(),
 * which reads the network's clock. Control goes back to the network through the close button and
 * through onDestroy().
 */
#include "platform/services/AdOverlay.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/services/AdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hh {
namespace {

constexpr Color kInk{0.17f, 0.15f, 0.25f, 1};

GameObject* element(Scene& s, GameObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* o = s.createObject(name, parent);
    o->addComponent<RectTransform>()->set(anchor, pos, size);
    return o;
}

Image* picture(GameObject* o, const std::string& sprite, Color color = Color::white()) {
    Image* i = o->addComponent<Image>();
    i->sprite = sprite;
    i->color = color;
    return i;
}

Image* panel(GameObject* o, const std::string& sprite, float border, Color color = Color::white()) {
    Image* i = picture(o, sprite, color);
    i->type = ImageType::Sliced;
    for (float& b : i->border)
        b = border;
    return i;
}

Text* words(Scene& s, GameObject* parent, const char* name, Vec2 pos, Vec2 size, float font, Color color,
            TextAlign align = TextAlign::Center) {
    GameObject* o = element(s, parent, name, {0.5f, 0.5f}, pos, size);
    Text* t = o->addComponent<Text>();
    t->fontSize = font;
    t->color = color;
    t->align = align;
    return t;
}

// Reads four entries without looking at the size, so a creative must carry a full rgba accent by
// the time it gets here.
Color accentOf(const AdNetwork::Creative& c) {
    return {c.accent[0], c.accent[1], c.accent[2], c.accent[3]};
}

}  // namespace

// Centred across the canvas and flush with its top edge, with y counted from the bottom. On a
// canvas of 1920 by 1080, x is (1920 - 920) / 2 = 500 and y is 1080 - 160 = 920.
UiRect AdOverlay::bannerStrip() {
    const Vec2 canvas = Canvas::size();
    return {(canvas.x - kBannerStripWidth) / 2, canvas.y - kBannerStripHeight, kBannerStripWidth,
            kBannerStripHeight};
}

// The tree keeps a plain pointer to `network`, in the component and in the close button's
// listener, so the network has to be there for as long as the button can be clicked.
GameObject* AdOverlay::build(Scene& s, AdNetwork& network) {
    GameObject* root = s.createObject("AdOverlay");
    root->addComponent<Canvas>()->sortOrder = kSortOrder;
    root->addComponent<RectTransform>()->stretch();
    AdOverlay* o = root->addComponent<AdOverlay>();
    o->network_ = &network;

    // The banner: 320×50 in the SDK's units, drawn at 900×140 inside the strip at the top centre, on
    // its own canvas under the game's modal layers.
    o->bannerLayer_ = s.createObject("AdBannerLayer", root);
    o->bannerLayer_->addComponent<Canvas>()->sortOrder = kBannerSortOrder;
    o->bannerLayer_->addComponent<RectTransform>()->stretch();
    // Half the strip's height below the top edge puts the banner on the strip's centre line, and
    // taking 20 off each side's length leaves a margin of 10 units all round.
    o->banner_ = element(s, o->bannerLayer_, "AdBanner", {0.5f, 1}, {0, -kBannerStripHeight / 2},
                         {kBannerStripWidth - 20, kBannerStripHeight - 20});
    o->bannerBack_ = panel(o->banner_, "ads/banner_frame.svg", 36);
    GameObject* art = element(s, o->banner_, "AdBannerArt", {0, 0.5f}, {124, 0}, {200, 112});
    o->bannerArt_ = picture(art, "");
    o->bannerArt_->preserveAspect = true;
    o->bannerTitle_ = words(s, o->banner_, "AdBannerTitle", {80, 24}, {540, 56}, 40, kInk, TextAlign::Left);
    o->bannerLine_ = words(s, o->banner_, "AdBannerLine", {80, -28}, {540, 42}, 25, kInk, TextAlign::Left);
    GameObject* tag = element(s, o->banner_, "AdBannerTag", {1, 0.5f}, {-66, 0}, {84, 52});
    panel(tag, "ads/card_back.svg", 18, Color{1.0f, 0.95f, 0.5f, 1})->raycastTarget = false;
    Text* tagText = words(s, tag, "AdBannerTagText", {0, 0}, {70, 42}, 26, kInk);
    tagText->text = "AD";
    o->banner_->setActive(false);

    // The full-screen advertisement: a dimmer that takes every pointer, a card with the art, the
    // countdown ring and the close button.
    o->full_ = s.createObject("AdFullScreen", root);
    o->full_->addComponent<RectTransform>()->stretch();
    Image* dim = o->full_->addComponent<Image>();
    dim->color = Color{0.06f, 0.05f, 0.12f, 0.9f};
    GameObject* card = element(s, o->full_, "AdCard", {0.5f, 0.5f}, {0, 0}, {1560, 900});
    panel(card, "ui/panel.svg", 44);
    GameObject* stripe = element(s, card, "AdStripe", {0.5f, 0.5f}, {0, 40}, {1340, 560});
    o->fullStripe_ = panel(stripe, "ads/card_back.svg", 40);
    GameObject* fullArt = element(s, card, "AdArt", {0.5f, 0.5f}, {0, 40}, {1300, 530});
    o->fullArt_ = picture(fullArt, "");
    o->fullArt_->preserveAspect = true;
    o->fullTitle_ = words(s, card, "AdTitle", {0, -300}, {1400, 80}, 66, kInk);
    o->fullLine_ = words(s, card, "AdLine", {0, -378}, {1400, 56}, 38, kInk);
    GameObject* adTag = element(s, card, "AdTag", {0, 1}, {250, -68}, {110, 64});
    panel(adTag, "ads/card_back.svg", 20, Color{1.0f, 0.95f, 0.5f, 1})->raycastTarget = false;
    words(s, adTag, "AdTagText", {0, 0}, {90, 52}, 32, kInk)->text = "AD";
    GameObject* ring = element(s, card, "AdCountdownRing", {0, 1}, {110, -68}, {100, 100});
    o->countdownRing_ = picture(ring, "ui/ring.svg", Color{1.0f, 0.85f, 0.2f, 1});
    // Filled, so that refreshCountdown() can drain the ring with setFillAmount().
    o->countdownRing_->type = ImageType::Filled;
    o->countdownRing_->raycastTarget = false;
    o->countdown_ = words(s, card, "AdCountdown", {0, 382}, {900, 64}, 40, kInk);
    GameObject* close = element(s, card, "AdCloseButton", {1, 1}, {-76, -68}, {110, 110});
    picture(close, "ads/close.svg");
    o->close_ = close->addComponent<Button>();
    AdNetwork* net = &network;
    o->close_->onClick.addListener([net] { net->closeOpenAd(); });
    o->full_->setActive(false);
    return root;
}

// The network holds a plain pointer to the overlay; overlayGone() clears it, so that it is not
// used after the objects are gone.
void AdOverlay::onDestroy() {
    if (network_) network_->overlayGone();
    network_ = nullptr;
}

// An index outside the catalogue, including the -1 of an advertisement without a creative, shows
// the first entry. With an empty catalogue the layer keeps what it had.
void AdOverlay::fillCreative(int creative, bool banner) {
    const auto& list = network_->catalogue();
    if (list.empty()) return;
    const auto& c =
        list[static_cast<size_t>(creative >= 0 && creative < static_cast<int>(list.size()) ? creative : 0)];
    if (banner) {
        bannerArt_->sprite = c.art;
        bannerTitle_->text = c.title;
        bannerLine_->text = c.line;
        bannerBack_->color = accentOf(c);
    } else {
        fullArt_->sprite = c.art;
        fullTitle_->text = c.title;
        fullLine_->text = c.line;
        fullStripe_->color = accentOf(c);
    }
}

// The modes are 0 for a reward still to be earned, 1 for a reward earned, 2 for an interstitial
// that cannot be closed yet and 3 for one that can. With rewardAfter at 5 and 3.2 seconds gone,
// 1.8 are left: the ring stands at 0.36 and the text says 2 s.
void AdOverlay::refreshCountdown(Ad& open) {
    const AdSettings& s = AdNetwork::settings();
    double t = network_->openSeconds();
    int mode = 0;
    double left = 0, span = 1;
    if (open.format() == AdFormat::Rewarded) {
        // The elapsed time alone is enough, so the text can change before rewardEarned() turns
        // true. The small tolerance absorbs rounding in the summed time.
        bool earned = static_cast<RewardedAd&>(open).rewardEarned() || t + 1e-9 >= s.rewardAfter;
        mode = earned ? 1 : 0;
        left = s.rewardAfter - t;
        span = s.rewardAfter;
    } else {
        left = network_->closeLocked();
        mode = left > 1e-9 ? 2 : 3;
        span = s.interstitialCloseAfter;
    }
    countdownRing_->setFillAmount(span > 0 ? static_cast<float>(std::max(0.0, left) / span) : 0);
    // Only a locked interstitial blocks the button; a rewarded advertisement can be closed before
    // its reward is earned.
    close_->interactable = mode != 2;
    // Rounds up, so the count reaches 0 only when the time is over. Without the tolerance, a
    // remainder a hair above 2 would show as 3.
    int seconds = static_cast<int>(std::ceil(std::max(0.0, left) - 1e-9));
    // The ring and the button are updated on every call, but the text is built again only when the
    // mode or the whole second changes.
    if (mode == shownMode_ && seconds == shownSeconds_) return;
    shownMode_ = mode;
    shownSeconds_ = seconds;
    switch (mode) {
        case 0:
            countdown_->text = "Reward in " + std::to_string(seconds) + " s";
            break;
        case 1:
            countdown_->text = "Reward earned! Close the ad to collect it";
            break;
        case 2:
            countdown_->text = "You can close this ad in " + std::to_string(seconds) + " s";
            break;
        default:
            countdown_->text = "";
            break;
    }
}

void AdOverlay::show(BannerView* banner, Ad* open) {
    // The remembered index starts at -2, which no creative() returns (it gives an index or -1), so
    // the first banner is filled in even when it has no creative.
    if (banner && banner->creative() != bannerCreative_) {
        bannerCreative_ = banner->creative();
        fillCreative(bannerCreative_, true);
    }
    if (banner_->activeSelf() != (banner != nullptr)) banner_->setActive(banner != nullptr);
    if (open) {
        if (!full_->activeSelf()) {
            // Forgets what the last opening showed, so the card and the countdown are filled in
            // afresh even if the same creative opens again.
            fullCreative_ = -2;
            shownMode_ = -1;
            full_->setActive(true);
        }
        if (open->creative() != fullCreative_) {
            fullCreative_ = open->creative();
            fillCreative(fullCreative_, false);
        }
        refreshCountdown(*open);
    } else if (full_->activeSelf()) {
        full_->setActive(false);
    }
}

}  // namespace hh
