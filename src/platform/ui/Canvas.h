// The root of a UI tree, laid out at a reference resolution of 1920x1080 and scaled to the window so
// the whole reference area fits; the canvas is wider or taller than the reference when the window's
// shape differs, and anchors follow the real edges.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {

class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1920;
    static constexpr float kReferenceHeight = 1080;

    // Canvases draw in this order (higher on top), then in the order they were enabled.
    int sortOrder = 0;

    // The size of the screen the UI is drawn on, in pixels (the window, the offscreen surface, or the
    // reference size when nothing is drawn).
    static void setScreenSize(int width, int height);
    static Vec2 screenSize();
    // Pixels per canvas unit.
    static float scale();
    // The canvas size in canvas units.
    static Vec2 size();
    // Window pixels (y down) to canvas units (y up), and back.
    static Vec2 screenToCanvas(Vec2 screen);
    static Vec2 canvasToScreen(Vec2 canvas);

    // Enabled canvases in drawing order.
    static std::vector<Canvas*> drawOrder();

    void onEnable() override;
    void onDisable() override;

private:
    unsigned long long enabledSerial_ = 0;
};

}  // namespace hh
