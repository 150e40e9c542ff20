/*
 * Turns marker contacts into progress on a fill bar, its percentage label and a colour flash.
 * onTriggerEnter passes on only the name of what was touched; MarkerPassed picks the direction
 * from it, changes the fill by a multiple of AddRange, and shifts both markers equally so they
 * keep their distance from each other. Without the bar image no contact has an effect.
 */
#include "level/rangeKm.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/NumberFormat.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void rangeKm::onCreate() {
    if (imageRangMetrs0) imageRangMetrs0->setFillAmount(0);
    i = 0;
    chang_Color_bool1 = false;
    chang_Color_bool2 = false;
}

void rangeKm::onStart() {
    if (rangeText) rangeText->text = "0.0";
    // A value set before this point is lost, so AddRange has to be assigned after onStart for the
    // bar to move.
    AddRange = 0;
    if (rangeMetrsSum) rangeMetrsSum->transform.setPosition(hh::Vec3{10, 2, 0});
    if (imageRangMetrs0) imageRangMetrs0->color = {0, 1, 0, 1};
    i = 0;
}

void rangeKm::onTriggerEnter(hh::Collider* other) {
    if (other && other->gameObject) MarkerPassed(other->gameObject->name);
}

void rangeKm::moveMarkers(float dx) {
    for (hh::GameObject* m : {rangeMetrsSum, rangeMetrsSub}) {
        if (!m) continue;
        hh::Vec3 p = m->transform.localPosition();
        m->transform.setLocalPosition({p.x + dx, p.y, p.z});
    }
}

void rangeKm::MarkerPassed(const std::string& name) {
    if (!imageRangMetrs0) return;
    if (name == "metrsSum") {
        imageRangMetrs0->setFillAmount(imageRangMetrs0->fillAmount() + AddRange * 1.25f);
        if (EdgeGround) EdgeGround->color = {0, 1, 0, 1};
        // One green flash at a time; red has its own flag, so the two can overlap and the later to
        // end sets the resting colour.
        if (!chang_Color_bool1) startRoutine(greenFlash());
        pointf += 1;
        moveMarkers(1.25f);
        i += 1;
    } else if (name == "metrsSub") {
        imageRangMetrs0->setFillAmount(imageRangMetrs0->fillAmount() + AddRange * -1.5f);
        if (EdgeGround) EdgeGround->color = {1, 0, 0, 1};
        if (!chang_Color_bool2) startRoutine(redFlash());
        moveMarkers(-1.25f);
        i -= 1;
    } else {
        return;
    }
    const float percent = imageRangMetrs0->fillAmount() * 100;
    const std::string t = hh::NumberFormat::general(percent);
    if (!rangeText) return;
    // Cut, not rounded: 12.345 shows 12.3 and 25 shows as it is, while a single character such as
    // 5 leaves the old text.
    if (t.size() >= 4)
        rangeText->text = t.substr(0, 4);
    else if (t.size() >= 2)
        rangeText->text = t;
}

hh::Routine rangeKm::greenFlash() {
    chang_Color_bool1 = true;
    imageRangMetrs0->color = {0, 1, 0, 1};
    co_await hh::wait(0.7);
    imageRangMetrs0->color = {0, 0.73f, 0, 1};
    chang_Color_bool1 = false;
}

hh::Routine rangeKm::redFlash() {
    chang_Color_bool2 = true;
    imageRangMetrs0->color = {1, 0, 0, 1};
    co_await hh::wait(0.7);
    imageRangMetrs0->color = {0.75f, 0.02f, 0.02f, 1};
    chang_Color_bool2 = false;
}

void rangeKm::inspect(hh::Inspector& in) {
    in.field("MaxRangeRoad", MaxRangeRoad);
    in.field("AddRange", AddRange);
    in.field("i", i);
}
