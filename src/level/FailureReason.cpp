/*
 * Turns the final state of a run into one sentence and writes it to the panel's text when the
 * component is enabled. onEnable() gathers health, fuel and cargo through GameOver, and the static
 * reason() picks the line from those numbers alone.
 */
#include "level/FailureReason.h"

#include "level/CunterSpeed.h"
#include "level/GameOver.h"
#include "platform/Inspector.h"
#include "platform/ui/Text.h"
#include "progress/SAVEandLOAD.h"

void FailureReason::inspect(hh::Inspector& in) {
    in.ref("gameOver", gameOver);
    in.ref("reasonText", reasonText);
}

std::string FailureReason::reason(float health, float fuel, int boxes, int required) {
    // The first match wins: a wrecked truck with an empty tank is reported as wrecked.
    if (health <= 0) return "Too many hard knocks: the truck blew up.";
    if (boxes < required)
        return "Too much cargo fell off: " + std::to_string(boxes) + " left, " + std::to_string(required) +
               " needed.";
    if (fuel <= 0) return "The tank ran dry before the flag.";
    return "The truck did not make it to the flag.";
}

void FailureReason::onEnable() {
    if (!gameOver || !reasonText) return;
    // Without gauges both values count as 1, so neither a wreck nor a dry tank is reported.
    const float health = gameOver->cunterSpeed ? gameOver->cunterSpeed->health : 1;
    const float fuel = gameOver->cunterSpeed ? gameOver->cunterSpeed->fuel : 1;
    SAVEandLOAD* store = gameOver->saveAndLoad ? gameOver->saveAndLoad : gameOver->sAVEandLOAD;
    const int boxes = store ? store->BoxsCunt : 0;
    const int required = store ? store->CuntVegetablesWin : 0;
    reasonText->text = reason(health, fuel, boxes, required);
}
