/*
 * Computes placements from the canvas root downwards and answers hit questions from them.
 * `forEach` hands each parent's matrix, rectangle and group state to its children, while `resolve`
 * climbs to the nearest canvas and places one object on the way back. Both use `placeChild`, so
 * single lookups and full walks agree. Hit tests run over the same walk that gives the drawing
 * order, and the last match is the one on top.
 */
#include "platform/ui/UiLayout.h"

#include "platform/GameObject.h"
#include "platform/Graphic.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Selectable.h"

namespace hh {
namespace {

// An object counts as within itself; a null `root` contains nothing.
bool within(const GameObject* o, const GameObject* root) {
    for (; o && root; o = o->parent())
        if (o == root) return true;
    return false;
}

void placeChild(const GameObject& o, const Affine2& parentM, const UiRect& parentRect, Affine2& m,
                UiRect& r) {
    if (auto* rt = o.getComponent<RectTransform>()) {
        rt->place(parentM, parentRect, m, r);
        return;
    }
    // A plain object inside a UI tree covers its parent, moved by its transform.
    Affine2 local = o.transform.localMatrix();
    // The element's origin is its middle. Under a parent rectangle 200 by 100 starting at 0,0, an
    // unmoved child gets the offset (100, 50) and a rectangle from -100,-50, which covers the
    // parent exactly.
    local.t = local.t + parentRect.center();
    m = parentM * local;
    r = {-parentRect.w / 2, -parentRect.h / 2, parentRect.w, parentRect.h};
}

void walk(GameObject& o, const Affine2& parentM, const UiRect& parentRect, float alpha, bool blocks,
          const std::function<void(const UiElement&)>& visit) {
    // A canvas inside another is a root of its own, drawn and hit in its own sort order.
    if (!o.activeSelf() || o.getComponent<Canvas>()) return;
    UiElement e;
    e.object = &o;
    placeChild(o, parentM, parentRect, e.toCanvas, e.rect);
    // `alpha` and `blocks` are by-value parameters, so a group affects its own subtree and not its
    // siblings. A group at 0.5 inside another at 0.5 gives 0.25, or 0.5 when it ignores its
    // parents.
    if (auto* g = o.getComponent<CanvasGroup>(); g && g->enabled()) {
        alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
    }
    e.alpha = alpha;
    e.blocksRaycasts = blocks;
    // The parent is visited before its children, which puts the children on top of it.
    visit(e);
    for (size_t i = 0; i < o.childCount(); ++i)
        walk(*o.child(i), e.toCanvas, e.rect, alpha, blocks, visit);
}

}  // namespace

bool UiLayout::resolve(const GameObject& object, Affine2& toCanvas, UiRect& rect) {
    // The nearest canvas ends the climb, matching `walk`, which treats a nested canvas as a root.
    // Active state is not looked at here, so hidden objects can be placed too.
    if (auto* c = object.getComponent<Canvas>()) {
        (void)c;
        Vec2 s = Canvas::size();
        toCanvas = Affine2{};
        rect = {0, 0, s.x, s.y};
        return true;
    }
    const GameObject* parent = object.parent();
    if (!parent) return false;
    Affine2 pm;
    UiRect pr;
    if (!resolve(*parent, pm, pr)) return false;
    placeChild(object, pm, pr, toCanvas, rect);
    return true;
}

void UiLayout::forEach(Canvas& canvas, const std::function<void(const UiElement&)>& visit) {
    GameObject& root = *canvas.gameObject;
    if (!root.activeInHierarchy()) return;
    UiElement e;
    e.object = &root;
    Vec2 s = Canvas::size();
    e.rect = {0, 0, s.x, s.y};
    float alpha = 1;
    bool blocks = true;
    // Nothing above the root passes a group state down, so its values are taken as they are.
    if (auto* g = root.getComponent<CanvasGroup>(); g && g->enabled()) {
        alpha = g->alpha;
        blocks = g->blocksRaycasts;
    }
    e.alpha = alpha;
    e.blocksRaycasts = blocks;
    visit(e);
    for (size_t i = 0; i < root.childCount(); ++i)
        walk(*root.child(i), e.toCanvas, e.rect, alpha, blocks, visit);
}

void UiLayout::forEach(const std::function<void(const UiElement&)>& visit) {
    for (Canvas* c : Canvas::drawOrder())
        forEach(*c, visit);
}

bool UiLayout::contains(const UiElement& e, Vec2 p) {
    // An element scaled to nothing has no inverse matrix and cannot be hit.
    if (std::abs(e.toCanvas.determinant()) < 1e-12f) return false;
    return e.rect.contains(e.toCanvas.inverse().apply(p));
}

GameObject* UiLayout::targetAt(Vec2 p, const GameObject* absent) {
    GameObject* top = nullptr;
    auto visit = [&](const UiElement& e) {
        if (!e.blocksRaycasts) return;
        bool target = false;
        for (Graphic* g : e.object->getComponents<Graphic>())
            if (g->enabled() && g->raycastTarget) target = true;
        // Later elements are drawn over earlier ones, so each hit replaces the one before. Alpha
        // is not considered: a transparent target still takes the pointer.
        if (target && contains(e, p)) top = e.object;
    };
    for (Canvas* c : Canvas::drawOrder())
        if (!within(c->gameObject, absent)) forEach(*c, visit);
    return top;
}

Selectable* UiLayout::controlAt(Vec2 p) {
    GameObject* top = targetAt(p);
    if (!top) return nullptr;
    for (GameObject* o = top; o; o = o->parent()) {
        // A disabled control is passed over and the search goes on upwards, but not beyond the
        // canvas.
        for (Selectable* s : o->getComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

bool UiLayout::reachable(const Selectable& control, const GameObject* absent) {
    Affine2 m;
    UiRect r;
    // With no canvas above it there is nothing to judge by, so the control is not ruled out.
    if (!resolve(*control.gameObject, m, r)) return true;
    // A control on the canvas left out is judged with it, as it stands.
    if (within(control.gameObject, absent)) absent = nullptr;
    GameObject* top = targetAt(m.apply(r.center()), absent);
    // The hit may be a child of the control, such as its label, so the parents are searched too.
    for (GameObject* o = top; o; o = o->parent())
        if (o == control.gameObject) return true;
    return top == nullptr;
}

bool UiLayout::drawn(const Selectable& control) {
    bool any = false;
    for (Graphic* g : control.gameObject->getComponents<Graphic>()) {
        if (g->enabled() && g->color.a > 0) return true;
        any = true;
    }
    // A control without a graphic of its own is drawn by its children.
    return !any;
}

}  // namespace hh
