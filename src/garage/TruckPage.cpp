/*
 * Polls the screen's page each frame and refreshes the arrows and the page text only when it has
 * changed.
 */
#include "garage/TruckPage.h"

#include <string>

#include "garage/SelectCarScript1.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/ui/Text.h"

void TruckPage::inspect(hh::Inspector& in) {
    in.ref("screen", screen);
    in.ref("previous", previous);
    in.ref("next", next);
    in.ref("pageText", pageText);
}

void TruckPage::onStart() {
    show();
}

void TruckPage::onFrame() {
    show();
}

void TruckPage::show() {
    if (!screen) return;
    const int page = screen->stepCarIntNextAndPrevious;
    // shown_ starts at -1, so the first truck, page 0, still counts as a change.
    if (page == shown_) return;
    shown_ = page;
    if (previous) previous->setActive(page > 0);
    // Pages count from 0: page 9 reads "10 / 10" and hides this arrow.
    if (next) next->setActive(page < kTrucks - 1);
    if (pageText) pageText->text = std::to_string(page + 1) + " / " + std::to_string(kTrucks);
}
