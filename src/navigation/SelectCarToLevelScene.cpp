/*
 * Steps carNumber through the trucks and sets animator booleans for the two that take part in a
 * move. The number is 0 by default, before the first truck, so the first step forward only brings
 * it to 1. Forward moves from there raise flags and leave earlier ones up; a move back rewrites
 * the whole set.
 */
#include "navigation/SelectCarToLevelScene.h"

#include <string>

#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Inspector.h"
#include "platform/Log.h"

namespace {

void setBool(hh::Animator* a, const char* parameter, bool value) {
    if (a) a->setBool(parameter, value);
}

}  // namespace

hh::Animator* SelectCarToLevelScene::animator(int n) const {
    hh::Animator* const all[10] = {car01NextPreviousAnim, car02NextPreviousAnim, car03NextPreviousAnim,
                                   car04NextPreviousAnim, car05NextPreviousAnim, car06NextPreviousAnim,
                                   car07NextPreviousAnim, car08NextPreviousAnim, car09NextPreviousAnim,
                                   car10NextPreviousAnim};
    // n counts from 1; 0 or 11 gives null, which setBool ignores.
    return n >= 1 && n <= 10 ? all[n - 1] : nullptr;
}

void SelectCarToLevelScene::MoveToNextCar() {
    if (carNumber > 9) return;
    carNumber += 1;
    hh::Log::write(std::to_string(carNumber));
    int n = carNumber;
    if (n >= 2 && n <= 10) {
        // From 3 to 4, truck 3 gets followPreviousCarAnim and truck 4 previousCarAnim.
        setBool(animator(n - 1), "followPreviousCarAnim", true);
        setBool(animator(n), "previousCarAnim", true);
    } else if (n == 1) {
        setBool(animator(1), "followPreviousCarAnim", false);
        setBool(animator(1), "previousCarAnim", false);
    }
}

void SelectCarToLevelScene::MoveToPrevusCar() {
    if (carNumber < 1) return;
    carNumber -= 1;
    hh::Log::write(std::to_string(carNumber));
    int n = carNumber;
    if (n == 0) return;
    // Every one of the forty booleans goes false, except the pair that plays this move.
    for (int k = 1; k <= 10; ++k)
        for (const char* p :
             {"nextCarAnim", "followNextCarAnim", "previousCarAnim", "followPreviousCarAnim"}) {
            // From 4 to 3, truck 2 gets followNextCarAnim and truck 3 nextCarAnim; arriving at 1
            // leaves all of them false. The std::string makes this a comparison of text, not of
            // pointers.
            bool on = n >= 2 && ((k == n - 1 && std::string(p) == "followNextCarAnim") ||
                                 (k == n && std::string(p) == "nextCarAnim"));
            setBool(animator(k), p, on);
        }
}

void SelectCarToLevelScene::MoveToLevelsScene() {
    hh::Engine::current().loadScene(kCarSelectIndex);
}

void SelectCarToLevelScene::inspect(hh::Inspector& in) {
    in.field("carNumber", carNumber);
}
