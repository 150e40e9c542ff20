/*
 * Builds UI and world objects as small object trees and hands back the part a caller goes on to
 * configure. canvas, element and fill create an object and place it; image, sliced and rect put a
 * graphic on an object that already exists; panel, button, toggle, slider and bar combine the two.
 * No state is kept here between calls, as the scene and parent come in as arguments. toggle and
 * slider set their starting value before they return, so a listener the caller adds afterwards
 * doesn't hear it. closeKey attaches a component that polls input in onFrame and clicks its
 * button.
 */
#include "scenes/Build.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace hh::build {

GameObject* canvas(Scene& s, const std::string& name, int sortOrder) {
    GameObject* o = s.createObject(name);
    o->addComponent<Canvas>()->sortOrder = sortOrder;
    return o;
}

GameObject* element(Scene& s, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* o = s.createObject(name, parent);
    o->addComponent<RectTransform>()->set(anchor, pos, size);
    return o;
}

GameObject* fill(Scene& s, GameObject* parent, const std::string& name, float inset) {
    GameObject* o = s.createObject(name, parent);
    o->addComponent<RectTransform>()->stretch(inset, inset, inset, inset);
    return o;
}

Image* image(GameObject* o, const std::string& sprite, Color color) {
    Image* i = o->addComponent<Image>();
    i->sprite = sprite;
    i->color = color;
    return i;
}

// Adds the Image through image(), so the object must not have been given one already by another
// helper; the same border width goes into each entry of the border array.
Image* sliced(GameObject* o, const std::string& sprite, float border, Color color) {
    Image* i = image(o, sprite, color);
    i->type = ImageType::Sliced;
    for (float& b : i->border)
        b = border;
    return i;
}

// Leaves the sprite name unset, which is the difference from image().
Image* rect(GameObject* o, Color color) {
    Image* i = o->addComponent<Image>();
    i->color = color;
    return i;
}

// The text gets its rectangle from fill(), so it follows the parent's size and needs none of its
// own. value is taken by copy and moved into the component.
Text* label(Scene& s, GameObject* parent, const std::string& name, std::string value, float size, Color color,
            TextAlign align) {
    GameObject* o = fill(s, parent, name);
    Text* t = o->addComponent<Text>();
    t->text = std::move(value);
    t->fontSize = size;
    t->color = color;
    t->align = align;
    return t;
}

Text* caption(Scene& s, GameObject* parent, const std::string& name, std::string value, Vec2 pos, Vec2 size,
              float font, Color color, TextAlign align) {
    GameObject* o = element(s, parent, name, {0.5f, 0.5f}, pos, size);
    Text* t = o->addComponent<Text>();
    t->text = std::move(value);
    t->fontSize = font;
    t->color = color;
    t->align = align;
    return t;
}

GameObject* panel(Scene& s, GameObject* parent, const std::string& name, const std::string& title, Vec2 pos,
                  Vec2 size) {
    GameObject* p = element(s, parent, name, {0.5f, 0.5f}, pos, size);
    sliced(p, "ui/panel.svg", 44);
    // The title's centre sits 50 below the top edge: for a 900 by 600 panel it is at y = 250, in a
    // box 840 wide and 60 high. It is a child of the panel and moves with it.
    if (!title.empty()) caption(s, p, name + "Title", title, {0, size.y / 2 - 50}, {size.x - 60, 60}, 44);
    return p;
}

Button* button(Scene& s, GameObject* parent, const std::string& name, const std::string& text, Vec2 pos,
               Vec2 size, Color color) {
    GameObject* o = element(s, parent, name, {0.5f, 0.5f}, pos, size);
    sliced(o, "ui/button.svg", 40, color);
    Button* b = o->addComponent<Button>();
    Text* t = label(s, o, name + "Label", text, 40, Color::white());
    t->outline = 3;
    return b;
}

std::vector<Button*> buttonRow(Scene& s, GameObject* parent, const std::vector<RowButton>& row, Vec2 centre,
                               float step, Vec2 size) {
    std::vector<Button*> made;
    made.reserve(row.size());
    // The index of the row's middle, which may fall between two buttons. Four buttons give 1.5, so
    // with a step of 400 they stand at -600, -200, 200 and 600 from centre.x; three give 1 and
    // stand at -400, 0 and 400. For an empty row size() - 1 wraps round to a huge number, but the
    // loop doesn't run and the result is an empty vector.
    const float middle = static_cast<float>(row.size() - 1) / 2;
    for (size_t k = 0; k < row.size(); ++k) {
        const Vec2 at{centre.x + step * (static_cast<float>(k) - middle), centre.y};
        made.push_back(
            bind(button(s, parent, row[k].name, row[k].text, at, size, row[k].color), row[k].onClick));
    }
    return made;
}

Button* iconButton(Scene& s, GameObject* parent, const std::string& name, const std::string& sprite, Vec2 pos,
                   Vec2 size, Color color) {
    GameObject* o = element(s, parent, name, {0.5f, 0.5f}, pos, size);
    image(o, sprite, color)->preserveAspect = true;
    return o->addComponent<Button>();
}

HoldButton* holdButton(Scene& s, GameObject* parent, const std::string& name, const std::string& sprite,
                       Vec2 pos, Vec2 size, float turn) {
    GameObject* o = element(s, parent, name, {0.5f, 0}, pos, size);
    image(o, sprite)->preserveAspect = true;
    // Turns the whole object, so one piece of art can serve for controls that point different
    // ways.
    o->transform.setLocalRotation(turn);
    return o->addComponent<HoldButton>();
}

Toggle* toggle(Scene& s, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, bool on) {
    GameObject* tog = element(s, parent, name, {0.5f, 0.5f}, pos, size);
    image(tog, "ui/checkbox.svg");
    // The tick is a child seven eighths the size of the box: 84 on a 96 box. It takes no raycasts,
    // so a press on it goes to the box that carries the Toggle.
    GameObject* mark = element(s, tog, "Checkmark", {0.5f, 0.5f}, {0, 0}, size * 0.875f);
    Image* markImage = image(mark, "ui/check.svg");
    markImage->raycastTarget = false;
    Toggle* t = tog->addComponent<Toggle>();
    // The tick is handed over before setIsOn, so the toggle already knows its graphic when the
    // starting state is applied.
    t->graphic = markImage;
    t->setIsOn(on);
    return t;
}

Slider* slider(Scene& s, GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, float value,
               Color color) {
    GameObject* sl = element(s, parent, name, {0.5f, 0.5f}, pos, size);
    sliced(sl, "ui/slider_track.svg", 18);
    GameObject* fillArea = fill(s, sl, "FillArea");
    // Fill and Handle are separate children inside their own areas, and the Slider is given their
    // rectangles below. The zero size here is only a start; the handle area is inset by 24 at the
    // left and right.
    GameObject* fillObj = element(s, fillArea, "Fill", {0, 0}, {0, 0}, {0, 0});
    sliced(fillObj, "ui/slider_fill.svg", 18, color)->raycastTarget = false;
    GameObject* handleArea = s.createObject("HandleArea", sl);
    handleArea->addComponent<RectTransform>()->stretch(24, 0, 24, 0);
    GameObject* handle = element(s, handleArea, "Handle", {0, 0}, {0, 0}, {72, size.y * 0.5f});
    image(handle, "ui/knob.svg")->preserveAspect = true;
    Slider* slider = sl->addComponent<Slider>();
    // The rectangles and the target graphic are connected before setValue, so the starting value
    // is applied to a complete slider.
    slider->fillRect = fillObj->getComponent<RectTransform>();
    slider->handleRect = handle->getComponent<RectTransform>();
    slider->targetGraphic = handle->getComponent<Image>();
    slider->setValue(value);
    return slider;
}

Image* bar(Scene& s, GameObject* parent, const std::string& name, const std::string& icon, Vec2 pos,
           Color color, float amount) {
    // In the 440 wide holder the icon spans -217 to -153 and the track -150 to 210, so they don't
    // overlap. The fill is 6 smaller than the track on each side and the frame 3 larger. Changing
    // one of these sizes means checking the others.
    GameObject* holder = element(s, parent, name + "Holder", {0.5f, 0.5f}, pos, {440, 64});
    GameObject* back = element(s, holder, name + "Back", {0.5f, 0.5f}, {30, 0}, {360, 48});
    sliced(back, "ui/slider_track.svg", 16);
    GameObject* fillObj = element(s, back, name, {0.5f, 0.5f}, {0, 0}, {348, 36});
    Image* fillImage = image(fillObj, "ui/bar_fill.svg", color);
    fillImage->type = ImageType::Filled;
    fillImage->fillMethod = FillMethod::Horizontal;
    fillImage->setFillAmount(amount);
    GameObject* frame = element(s, back, name + "Frame", {0.5f, 0.5f}, {0, 0}, {366, 54});
    sliced(frame, "ui/bar_frame.svg", 24)->raycastTarget = false;
    GameObject* ic = element(s, holder, name + "Icon", {0.5f, 0.5f}, {-185, 0}, {64, 64});
    image(ic, icon)->preserveAspect = true;
    // The fill is returned, not the holder: callers change the bar through its fill amount. To
    // move or hide the whole bar, go to the holder.
    return fillImage;
}

SpriteRenderer* sprite(Scene& s, GameObject* parent, const std::string& name, const std::string& art,
                       Vec2 pos, float pixelsPerUnit, int order, Color color) {
    GameObject* o = s.createObject(name, parent);
    o->transform.setLocalPosition({pos.x, pos.y, 0});
    SpriteRenderer* r = o->addComponent<SpriteRenderer>();
    r->sprite = art;
    r->pixelsPerUnit = pixelsPerUnit;
    r->sortingOrder = order;
    r->color = color;
    return r;
}

namespace {

// Clicks its button on Escape (when no control has the keyboard focus) or the gamepad's B, while a
// finger could press it (shown, taking input, not behind another modal panel).
class CloseKey : public Component {
public:
    // Set by closeKey; while it is null, onFrame does nothing.
    Button* button = nullptr;
    // Gates the keyboard only; the gamepad's B works either way.
    bool escape = true;
    void onFrame() override {
        if (!button || !button->isInteractable() || !UiLayout::reachable(*button)) return;
        // Without a UiSystem nothing counts as focused, so Escape still works. The focus check
        // leaves Escape to a control that has the keyboard, and doesn't apply to B.
        UiSystem* ui = Engine::current().findSystem<UiSystem>();
        bool focused = ui && ui->focused();
        // One condition covers both inputs, so Escape and B pressed in the same frame give a
        // single click.
        if ((escape && Input::keyDown(Key::Escape) && !focused) ||
            Input::gamepadButtonDown(GamepadButton::East))
            button->click();
    }
};

}  // namespace

// A null button passes straight through, so the call can wrap an expression that may yield none.
// The key component goes on the button's own object.
Button* closeKey(Button* b, bool escape) {
    if (!b) return b;
    CloseKey* k = b->gameObject->addComponent<CloseKey>();
    k->button = b;
    k->escape = escape;
    return b;
}

// Sets up the source without starting it; the clip is looked up by name in the SoundBank.
AudioSource* sound(Scene& s, GameObject* parent, const std::string& name, const std::string& clip,
                   bool loop) {
    AudioSource* a = s.createObject(name, parent)->addComponent<AudioSource>();
    a->setClip(SoundBank::get(clip));
    a->setLoop(loop);
    return a;
}

}  // namespace hh::build
