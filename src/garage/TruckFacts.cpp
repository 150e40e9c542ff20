/*
 * Turns a truck index and three upgrade steps into display numbers, then into text. TruckFacts::of
 * looks the values up in the tuning tables and the level cargo rules; line() and textFor() word
 * them. Each frame the component picks a fixed truck or the store's selected one, builds its text
 * and writes it to the label if it changed.
 */
#include "garage/TruckFacts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "level/LevelsEnvaroment.h"
#include "platform/Inspector.h"
#include "platform/ui/Text.h"
#include "progress/ProgressLists.h"
#include "progress/SAVEandLOAD.h"
#include "vehicle/TuningTables.h"

namespace {

// Pads to two digits: index 8 gives "car09", index 9 gives "car10".
std::string truckId(int index) {
    return (index < 9 ? "car0" : "car") + std::to_string(index + 1);
}

}  // namespace

TruckFacts TruckFacts::of(int index, int tankStep, int transStep, int engineStep) {
    TruckFacts f;
    // An unknown truck yields all zeros; this check also keeps the table lookups below within ten
    // rows.
    if (index < 0 || index > 9) return f;
    const auto clampStep = [](int s) { return std::clamp(s, 0, 9); };
    // Clamping lets textFor ask for the step after the last: 10 becomes 9 and gives the top step's
    // values again.
    tankStep = clampStep(tankStep), transStep = clampStep(transStep), engineStep = clampStep(engineStep);
    const tuning::TruckRow& row = tuning::kTrucks[index];
    f.topSpeed = static_cast<int>(std::lround(tuning::kEngine[index].topSpeed[engineStep]));
    // The level adds a share of the tank at its step (car02's first share is a 24th).
    const float k = (tankStep == 0 && index == 1) ? 24.0f : tuning::kTankK[tankStep];
    // k divides, so a smaller k means a bigger share: a tank of 48 with k = 24 gives 48 + 2 = 50
    // litres.
    f.tankLitres = static_cast<int>(std::lround(row.tank + row.tank / k));
    f.torque =
        static_cast<int>(std::lround(row.speedforward + tuning::enginePattern(index).increment[engineStep]));
    // Relative to the first step: divisors of 4 at the first step and 2 at this one would give a
    // pull of 2.
    f.pull = tuning::kTransD[0] / tuning::kTransD[transStep];
    if (!SAVEandLOAD::randomCargoRange(index, f.cargoLow, f.cargoHigh)) {
        // Level 1 seeds both ends; starting from the default 0 would pin the low end there. Needs
        // of 4, 2 and 6 narrow to 2-6.
        f.cargoLow = f.cargoHigh = LevelsEnvaroment::requiredCargo(truckId(index), 1);
        for (int level = 2; level <= 12; ++level) {
            const int n = LevelsEnvaroment::requiredCargo(truckId(index), level);
            f.cargoLow = std::min(f.cargoLow, n), f.cargoHigh = std::max(f.cargoHigh, n);
        }
    }
    const tuning::AnchorRow& a = tuning::kAnchors[index];
    // Extra axles are tabled from index 7 on, hence the offset; the index test must come first to
    // keep it from going negative.
    f.wheels = 2 + (a.third ? 1 : 0) + (index >= 7 ? tuning::kExtraAxles[index - 7].count : 0);
    return f;
}

std::string TruckFacts::line() const {
    const std::string cargo = cargoLow == cargoHigh
                                  ? std::to_string(cargoLow)
                                  : std::to_string(cargoLow) + "-" + std::to_string(cargoHigh);
    return "Top speed " + std::to_string(topSpeed) + " km/h   Tank " + std::to_string(tankLitres) +
           " L   Torque " + std::to_string(torque) + "   Cargo " + cargo + "   " + std::to_string(wheels) +
           " wheels";
}

std::string TruckFactsText::textFor(Shows shows, int truck, int tankStep, int transStep, int engineStep) {
    const TruckFacts now = TruckFacts::of(truck, tankStep, transStep, engineStep);
    if (shows == Shows::Truck) return now.line();
    const int step = shows == Shows::Tank ? tankStep : shows == Shows::Engine ? engineStep : transStep;
    // Each comparison adds 0 or 1, so only the upgrade being shown moves on a step and the other
    // two stay as they are.
    const TruckFacts next =
        TruckFacts::of(truck, tankStep + (shows == Shows::Tank), transStep + (shows == Shows::Gearbox),
                       engineStep + (shows == Shows::Engine));
    auto pull = [](float p) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "x%.1f", static_cast<double>(p));
        return std::string(buf);
    };
    std::string nowText, nextText;
    if (shows == Shows::Tank) {
        nowText = "Tank " + std::to_string(now.tankLitres) + " L";
        nextText = std::to_string(next.tankLitres) + " L";
    } else if (shows == Shows::Engine) {
        nowText = "Top speed " + std::to_string(now.topSpeed) + " km/h, torque " + std::to_string(now.torque);
        nextText = std::to_string(next.topSpeed) + " km/h";
    } else {
        nowText = "Pull " + pull(now.pull);
        nextText = pull(next.pull);
    }
    // Rows count from 0, so 9 is the tenth and last step; there nextText, equal to the current
    // value, is left out.
    return step >= 9 ? nowText + " (top step)" : nowText + ", next step " + nextText;
}

void TruckFactsText::inspect(hh::Inspector& in) {
    in.ref("saveAndLoad", saveAndLoad);
    in.ref("factsText", factsText);
    in.field("truck", truck);
}

void TruckFactsText::onFrame() {
    if (!factsText) return;
    int index = truck;
    int steps[3] = {0, 0, 0};  // tank, gearbox, engine
    if (index < 0) {
        if (!saveAndLoad) return;
        index = SAVEandLOAD::truckIndex(saveAndLoad->carNameSelect);
        // List entries 2, 3 and 4 hold tank, gearbox and engine, matching the order of steps. A
        // fixed truck skips this and is shown at step 0 throughout.
        for (int i = 0; i < 3; ++i)
            steps[i] =
                tuning::stepRow(listText(saveAndLoad->CarSelected_Save_Load, static_cast<size_t>(2 + i)));
    }
    // When the store's truck name has no index, the label keeps its previous text.
    if (index < 0) return;
    std::string t = textFor(shows, index, steps[0], steps[1], steps[2]);
    if (t != factsText->text) factsText->text = std::move(t);
}
