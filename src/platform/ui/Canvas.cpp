#include "platform/ui/Canvas.h"

#include <algorithm>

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
std::vector<Canvas*>& enabledCanvases() {
    static std::vector<Canvas*> c;
    return c;
}
unsigned long long g_serial = 0;
}  // namespace

void Canvas::setScreenSize(int width, int height) {
    screen().w = std::max(1, width);
    screen().h = std::max(1, height);
}

Vec2 Canvas::screenSize() {
    return {static_cast<float>(screen().w), static_cast<float>(screen().h)};
}

float Canvas::scale() {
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
    std::vector<Canvas*> out = enabledCanvases();
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->enabledSerial_ < b->enabledSerial_;
    });
    return out;
}

void Canvas::onEnable() {
    enabledSerial_ = ++g_serial;
    enabledCanvases().push_back(this);
}

void Canvas::onDisable() {
    auto& c = enabledCanvases();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

}  // namespace hh
