// The base of the controls that take pointer input: an interactable flag, a target graphic tinted by
// the control's state (normal, highlighted, pressed, disabled) with a short fade, and the pointer
// hooks the UI system calls.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {

class Graphic;

struct PointerEvent {
    int pointerId = 0;
    Vec2 canvasPosition;
};

class Selectable;

// Sees every pointer press, release and click that reaches a control, whatever made it (a finger,
// the mouse, the keyboard focus, a key binding, a script): a replay recorder listens here.
class ControlTap {
public:
    enum class Kind : uint8_t { Down, Up, Click };
    virtual ~ControlTap() = default;
    virtual void controlEvent(Selectable& control, Kind kind, const PointerEvent& e) = 0;
};

class Selectable : public Component {
public:
    // The listener, if any (one at a time).
    static ControlTap* tap;

    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    // The graphic the state tints; the first graphic on this object when not set.
    Graphic* targetGraphic = nullptr;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{245 / 255.0f, 245 / 255.0f, 245 / 255.0f, 1};
    Color pressedColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1};
    Color disabledColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;

    // Active, enabled, interactable, and no group above forbids input.
    bool isInteractable() const;
    State state() const;
    bool isPressed() const { return pressCount_ > 0; }
    // Fingers (and the mouse) holding it now.
    int pressCount() const { return pressCount_; }

    // ---- Called by the UI system (and the scenario runner) ----
    void pointerDown(const PointerEvent& e);
    void pointerUp(const PointerEvent& e);
    // Released over the control that was pressed.
    virtual void pointerClick(const PointerEvent& e) { (void)e; }
    virtual void pointerDrag(const PointerEvent& e) { (void)e; }
    void setHovered(bool hovered) { hovered_ = hovered; }
    // Keyboard focus (shown like the highlight).
    void setSelected(bool selected) { selected_ = selected; }
    bool selected() const { return selected_; }
    // A step by the keyboard (Left/Right on a focused slider); nothing for most controls.
    virtual void keyStep(int sign) { (void)sign; }
    // Moves the tint toward the state's colour.
    void updateTint(float unscaledDelta);

    // Enabled controls, for the UI system's bookkeeping.
    static const std::vector<Selectable*>& all();
    static bool isLive(const Selectable* s);

    void onEnable() override;
    void onDisable() override;
    void remapReferences(const CopyMap& map) override;

    Selectable() = default;

protected:
    // A copy has the settings and colours, and is neither pressed, hovered nor selected.
    Selectable(const Selectable& o)
        : Component(o),
          interactable(o.interactable),
          targetGraphic(o.targetGraphic),
          normalColor(o.normalColor),
          highlightedColor(o.highlightedColor),
          pressedColor(o.pressedColor),
          disabledColor(o.disabledColor),
          colorMultiplier(o.colorMultiplier),
          fadeDuration(o.fadeDuration) {}

    virtual void onPointerDown(const PointerEvent& e) { (void)e; }
    virtual void onPointerUp(const PointerEvent& e) { (void)e; }

private:
    Graphic* graphic() const;
    int pressCount_ = 0;
    bool hovered_ = false;
    bool selected_ = false;
    Color tint_{1, 1, 1, 1};
    bool tintStarted_ = false;
    // The fade under way: from the tint it started at to the state's colour, over fadeDuration.
    Color fadeFrom_{1, 1, 1, 1};
    Color fadeTo_{1, 1, 1, 1};
    float fadeElapsed_ = 0;
};

}  // namespace hh
