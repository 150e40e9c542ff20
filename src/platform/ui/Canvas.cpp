/*
 * Converts between window pixels and canvas units and lists the enabled canvases in drawing order.
 * The screen size is one shared value from which the scale, the canvas size and both conversions
 * are worked out on each call, so a new size applies at once. Enabling a canvas stamps it with a
 * serial that drawOrder() uses to break ties.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/EnabledList.h"

namespace hh {
namespace {
struct Screen {
    int w = static_cast<int>(Canvas::kReferenceWidth);
    int h = static_cast<int>(Canvas::kReferenceHeight);
};
Screen& screen() {
    static Screen s;
    return s;
}
// Counts enablings under one engine: canvases of the same sort order draw in the order they were
// enabled.
struct CanvasSerial {
    unsigned long long last = 0;
};
}  // namespace

void Canvas::setScreenSize(int width, int height) {
    // At least one pixel, so scale() stays above zero and can be divided by.
    screen().w = std::max(1, width);
    screen().h = std::max(1, height);
}

Vec2 Canvas::screenSize() {
    return {static_cast<float>(screen().w), static_cast<float>(screen().h)};
}

float Canvas::scale() {
    // The smaller ratio wins: a 2560x1080 window gives min(1.33, 1) = 1, and size() is then
    // 2560x1080 units.
    return std::min(static_cast<float>(screen().w) / kReferenceWidth,
                    static_cast<float>(screen().h) / kReferenceHeight);
}

Vec2 Canvas::size() {
    float s = scale();
    return {static_cast<float>(screen().w) / s, static_cast<float>(screen().h) / s};
}

Vec2 Canvas::screenToCanvas(Vec2 p) {
    float s = scale();
    return {p.x / s, (static_cast<float>(screen().h) - p.y) / s};
}

Vec2 Canvas::canvasToScreen(Vec2 p) {
    float s = scale();
    return {p.x * s, static_cast<float>(screen().h) - p.y * s};
}

std::vector<Canvas*> Canvas::drawOrder() {
    std::vector<Canvas*> out = EnabledList<Canvas>::all();
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->enabledSerial_ < b->enabledSerial_;
    });
    return out;
}

void Canvas::onEnable() {
    // Enabling again takes a new serial, which puts the canvas above its equals.
    enabledSerial_ = ++EngineContext::current().get<CanvasSerial>().last;
    EnabledList<Canvas>::add(this);
}

void Canvas::onDisable() {
    EnabledList<Canvas>::remove(this);
}

}  // namespace hh
