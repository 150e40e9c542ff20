// Scene 5, "4stage4": one mission. The road and its decorations, the trucks with their controls,
// gauges and cameras, the stage title, the clock, the distance bar, the cargo panel, the briefing,
// the result panel with its count-up and the double-pay offer, the game-over presentations with
// their offers and buttons, the pause panel with the volume, and the loading overlay.
#include <functional>
#include <string>
#include <vector>

#include "level/AudioManger.h"
#include "level/ClockSounds.h"
#include "level/CunterSpeed.h"
#include "level/FailureReason.h"
#include "level/GameOver.h"
#include "level/LevelsEnvaroment.h"
#include "level/PauseMenu.h"
#include "level/Score0.h"
#include "level/StatePanels.h"
#include "level/Timer.h"
#include "level/rangeKm.h"
#include "navigation/loadingScript.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/EdgeCollider.h"
#include "platform/render/GroundRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlBinding.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/world/SplineGround.h"
#include "progress/SAVEandLOAD.h"
#include "replay/MissionRecorder.h"
#include "scenes/Build.h"
#include "scenes/CargoLoads.h"
#include "scenes/ReplayScreens.h"
#include "scenes/TruckRig.h"
#include "services/Network_Ads.h"
#include "terrain/SpriteShapScript.h"
#include "vehicle/CameraController.h"
#include "vehicle/CarBodycollisioHit.h"
#include "vehicle/CarControlls.h"
#include "vehicle/Movebutton.h"

namespace hh {
namespace {

using namespace build;

// Where the trucks stand at the start (world units): on the flat start of the road.
constexpr Vec2 kTruckStart{-10, 2.2f};

// The six ground styles: soil and its top band (grass, dry grass, sand, snow, clay, dark earth).
const GroundProfile kGroundStyles[6] = {
    {{0.55f, 0.38f, 0.22f, 1}, {0.36f, 0.74f, 0.27f, 1}, 0.7f, "", ""},
    {{0.62f, 0.45f, 0.26f, 1}, {0.78f, 0.72f, 0.3f, 1}, 0.6f, "", ""},
    {{0.86f, 0.7f, 0.45f, 1}, {0.96f, 0.86f, 0.58f, 1}, 0.5f, "", ""},
    {{0.5f, 0.52f, 0.6f, 1}, {0.95f, 0.97f, 1, 1}, 0.8f, "", ""},
    {{0.66f, 0.33f, 0.22f, 1}, {0.86f, 0.5f, 0.3f, 1}, 0.6f, "", ""},
    {{0.3f, 0.24f, 0.2f, 1}, {0.3f, 0.58f, 0.3f, 1}, 0.7f, "", ""},
};

// Roadside decoration templates: art, world height, how deep it sits in the ground.
struct Decoration {
    // Becomes the name of the template object, which is why the repeated art has names of its own,
    // tree2 and rock2.
    const char* name;
    const char* art;
    // Works inversely: a larger number draws the same art smaller. The tree at 40 and tree2 at 55
    // share one picture, so tree2 stands about 0.73 times as high; rock2 at 90 is two thirds of
    // rock at 60.
    float pixelsPerUnit;
};
// The position in this table is the slot in the road's `grassAndTree`, so reordering the rows
// changes which template each index gives. The count of ten is repeated in the loop of
// buildWorld().
constexpr Decoration kDecorations[10] = {
    {"tree", "level/tree.svg", 40},   {"pine", "level/pine.svg", 40},   {"rock", "level/rock.svg", 60},
    {"sign", "level/sign.svg", 70},   {"fence", "level/fence.svg", 60}, {"bush", "level/bush.svg", 55},
    {"grass", "level/grass.svg", 60}, {"tree2", "level/tree.svg", 55},  {"mailbox", "level/mailbox.svg", 70},
    {"rock2", "level/rock.svg", 90},
};

// Returns its argument so that it can wrap a caption() call inside an assignment. The text must
// not be null.
Text* outlined(Text* t, float outline = 4) {
    t->outline = outline;
    return t;
}

// Plain pointers to things that live in the scene, gathered so that buildLevel() can wire them to
// the trucks and panels. buildWorld() sets every field before it returns.
struct World {
    GameObject* envObj = nullptr;
    LevelsEnvaroment* env = nullptr;
    SplineGround* ground = nullptr;
    SpriteShapScript* road = nullptr;
    GameObject* flag = nullptr;
};

// The environment: "earthAndSkyAllLevel" with AllEnvaroment / level / earth / flag, the three
// contact lines, the six style strips, the decoration templates and the road generator.
World buildWorld(Scene& s, SAVEandLOAD* store) {
    // The environment component comes first, since the contact lines, the road generator and the
    // hedge below are all stored in it or pointed at it.
    World w;
    w.envObj = s.createObject("earthAndSkyAllLevel");
    w.env = w.envObj->addComponent<LevelsEnvaroment>();
    w.env->saveAndLoad = store;
    GameObject* all = s.createObject("AllEnvaroment", w.envObj);
    w.env->AllEnvaroment = all;
    GameObject* levelObj = s.createObject("levelEnvironment", all);
    GameObject* earth = s.createObject("earth", levelObj);
    // The spline, its collider and its renderer share the object "earth", and the finish flag is a
    // child of it, so all four use the same local coordinates.
    w.ground = earth->addComponent<SplineGround>();
    earth->addComponent<EdgeCollider>();
    // Higher than the order of the decorations (-2), the hedge (-1) and the flag art (4), so the
    // soil is drawn in front of them and hides whatever reaches below the surface.
    earth->addComponent<GroundRenderer>()->sortingOrder = 11;
    // The road start is point 2; the generator grows the road after it.
    w.ground->insertPoint(0, {-48, 9, 0});
    // Point 0 stands at height 9, which closes the left end with a slope. From here to point 2 the
    // ground runs almost level for 50 units, x -26 to 24, and the trucks start on it at x -10.
    w.ground->insertPoint(1, {-26, 0.2f, 0});
    w.ground->insertPoint(2, {24, 0, 0});
    w.ground->setTangentMode(1, TangentMode::Continuous);
    // The two tangents are level, equal and opposite, so the curve passes through point 1 without
    // a kink where the slope meets the flat.
    w.ground->setLeftTangent(1, {-6, 0, 0});
    w.ground->setRightTangent(1, {6, 0, 0});
    w.ground->setColliderFollowsSpline(true);
    // Comes after the points, tangents and collider setting, so that the ground is brought up to
    // date once with its full starting shape.
    w.ground->refresh();

    // The finish flag: a trigger, with the celebration shown when the truck arrives as its first child.
    w.flag = s.createObject("flag", earth);
    // Far beyond any road until the generator sets it at the road's end.
    w.flag->transform.setLocalPosition({100000, 0, 0});
    // Thirty units tall, so a truck that is off the ground still meets it, and a trigger, so it
    // reports the contact without stopping the truck. buildLevel() hands this same box to the
    // truck bodies as `flage`.
    BoxCollider* flagBox = w.flag->addComponent<BoxCollider>();
    flagBox->setSize({2, 30});
    flagBox->setTrigger(true);
    // Must be created before flagArt below: being the first child is what marks it as the
    // celebration. If the art came first, it would be taken for the celebration instead.
    GameObject* cheer = s.createObject("flagCheer", w.flag);
    sprite(s, cheer, "cheerStar", "ui/star.svg", {0, 3.2f}, 90, 5);
    cheer->setActive(false);
    sprite(s, w.flag, "flagArt", "level/flag.svg", {0.6f, 0.6f}, 60, 4);

    const char* lines[3] = {"bodyCollisionColl", "wheelCollisionColl", "loadedColl"};
    // Addresses of the environment's own pointers, so the loop fills those members directly. The
    // order must match `lines`, or a collider would end up under another one's name.
    EdgeCollider** slots[3] = {&w.env->bodyCollisionColl, &w.env->wheelCollisionColl, &w.env->loadedColl};
    for (int k = 0; k < 3; ++k) {
        EdgeCollider* e = s.createObject(lines[k])->addComponent<EdgeCollider>();
        // The contact lines detect touches and carry no weight; what holds the trucks up is the
        // collider on "earth".
        e->setTrigger(true);
        *slots[k] = e;
    }

    GameObject* styles = s.createObject("groundStyles");
    // The six style grounds just carry a profile for the road generator to take. With the holder
    // off they are neither drawn nor driven on.
    styles->setActive(false);
    GameObject* roadObj = s.createObject("spriteShapScript");
    w.road = roadObj->addComponent<SpriteShapScript>();
    for (int k = 0; k < 6; ++k) {
        SplineGround* style =
            s.createObject("groundStyle" + std::to_string(k + 1), styles)->addComponent<SplineGround>();
        style->setProfile(kGroundStyles[k]);
        w.road->spriteShapeConAll[static_cast<size_t>(k)] = style;
    }
    // The live ground starts with the first style, so it has a look of its own before the
    // generator chooses one.
    w.ground->setProfile(kGroundStyles[0]);
    GameObject* templates = s.createObject("decorationTemplates");
    for (int k = 0; k < 10; ++k) {
        const Decoration& d = kDecorations[k];
        SpriteRenderer* r = sprite(s, templates, d.name, d.art, {0, 0}, d.pixelsPerUnit, -2);
        // The anchor point lies 2 percent above the lower edge of the art, so a decoration placed
        // at ground height sinks in slightly and shows no gap on uneven ground.
        r->pivot = {0.5f, 0.02f};
        // Switched off itself as well as through its holder, so it stays hidden even if it is
        // moved under an active parent.
        r->gameObject->setActive(false);
        w.road->grassAndTree[static_cast<size_t>(k)] = r->gameObject;
    }
    templates->setActive(false);
    // Empty for now. It sits beside "earth" under the level object and is given to the road
    // generator as the place for its trees.
    w.road->trees = s.createObject("trees", levelObj);
    w.road->levelsEnvaroment = w.env;
    w.road->spriteShapeCon = w.ground;

    // Level 12's hedge behind the start line, for every truck: roadside greenery, so nothing by the
    // start looks like cargo lost before the drive.
    SpriteRenderer* hay = sprite(s, nullptr, "hagezCar10", "level/hedge.svg", {-16.5f, 0.55f}, 70, -1);
    hay->gameObject->setActive(false);
    w.env->hagezCar10 = hay->gameObject;
    return w;
}

// The distance markers: tall thin triggers ahead of and behind the truck.
// The sum marker starts ahead of the longest truck's nose, the sub marker behind its tail.
void buildMarkers(Scene& s, GameObject* (&markers)[2]) {
    // Index 0 is the sum marker and index 1 the sub marker; buildLevel() relies on that order when
    // it gives them to the distance meters.
    const char* names[2] = {"metrsSum", "metrsSub"};
    for (int k = 0; k < 2; ++k) {
        GameObject* m = s.createObject(names[k]);
        BoxCollider* b = m->addComponent<BoxCollider>();
        // The box reaches 200 units up and down from y 2, so a truck can't pass over or under it
        // on a hill or in a jump.
        b->setSize({0.1f, 400});
        b->setTrigger(true);
        // With the trucks starting at x -10, the sum marker stands 20 units ahead and the sub
        // marker 14 units behind.
        m->transform.setPosition(Vec3{k == 0 ? 10.0f : -24.0f, 2, 0});
        markers[k] = m;
    }
}

// What buildHud() makes that later steps still need. The other HUD parts go straight into the
// environment or the store and are not repeated here.
struct Hud {
    Timer* timer = nullptr;
    Image* bar = nullptr;
    Image* frame = nullptr;
    Text* rangeText = nullptr;
    // Still null when buildHud() returns; buildLevel() fills it through buildMarkers() when it
    // reaches the first truck body.
    GameObject* markers[2] = {nullptr, nullptr};
};

// The top of the screen: pause button, distance bar, clock, cargo panel, balance, stage title.
Hud buildHud(Scene& s, GameObject* ui, SAVEandLOAD* store, LevelsEnvaroment* env) {
    Hud h;
    // Stage title.
    GameObject* title = element(s, ui, "StageTextObj", {0.5f, 0.5f}, {0, 260}, {1000, 160});
    // The environment gets both the holder and its empty text, so it can set the words and then
    // show the title by switching the holder on.
    env->StageTextObj = title;
    env->StageText0 = outlined(label(s, title, "StageText0", "", 120, Color::white()), 8);
    title->setActive(false);

    // The top centre is the banner's strip: the clock sits beside the pause button, the distance bar
    // under them, and the cargo panel and balance at the right, above the zoom buttons.
    // Distance bar.
    GameObject* dist = element(s, ui, "distanceBar", {0, 1}, {330, -212}, {560, 90});
    sliced(dist, "ui/panel.svg", 40, {0.24f, 0.22f, 0.36f, 0.9f});
    GameObject* track = element(s, dist, "EdgeGround", {0.5f, 0.5f}, {-30, 0}, {380, 44});
    Image* frame = sliced(track, "ui/bar_frame.svg", 22, {0, 1, 0, 1});
    // 14 narrower and 12 lower than the frame around it, so the frame's edge stays visible at any
    // fill.
    GameObject* barObj = element(s, track, "imageRangMetrs0", {0.5f, 0.5f}, {0, 0}, {366, 32});
    Image* fillImage = image(barObj, "ui/bar_fill.svg", {0, 1, 0, 1});
    // As a filled image the bar keeps its full size and shows a part of it from 0 to 1, so
    // progress is set by the fill amount and not by resizing.
    fillImage->type = ImageType::Filled;
    fillImage->fillMethod = FillMethod::Horizontal;
    fillImage->fillOrigin = 0;
    fillImage->setFillAmount(0);
    GameObject* flagIcon = element(s, dist, "distanceFlag", {0.5f, 0.5f}, {-240, 4}, {52, 72});
    image(flagIcon, "level/flag.svg")->preserveAspect = true;
    Text* rangeText = outlined(caption(s, dist, "rangeText", "0.0", {210, 0}, {130, 70}, 44, Color::white()));
    h.bar = fillImage;
    h.frame = frame;
    h.rangeText = rangeText;

    // Clock.
    GameObject* clockObj = element(s, ui, "timer", {0, 1}, {310, -80}, {270, 96});
    sliced(clockObj, "ui/panel.svg", 40, {0.24f, 0.22f, 0.36f, 0.9f});
    GameObject* clockIcon = element(s, clockObj, "clockIcon", {0.5f, 0.5f}, {-88, 2}, {70, 70});
    image(clockIcon, "level/clock.svg")->preserveAspect = true;
    Text* timeText =
        outlined(caption(s, clockObj, "textDisplay", "03:0", {34, 0}, {170, 80}, 58, {1, 0, 0, 1}));
    Animator* clockAnim = clockObj->addComponent<Animator>();
    clockAnim->addState("quiet");
    // The track is pushed through this reference before the next addState() call; keep that order,
    // as adding a state may move the ones already stored. The icon swells to 1.2 at 0.2 s and is
    // back to 1 at 0.45 s.
    auto& ticking = clockAnim->addState("hurry", true);
    ticking.tracks.push_back(
        {Animator::Property::Scale,
         clockIcon,
         {Animator::key(0, 1, 1), Animator::key(0.2f, 1.2f, 1.2f), Animator::key(0.45f, 1, 1)}});
    // A quick shake: 14 degrees one way, 14 the other, and back to rest within 0.15 s.
    auto& alarm = clockAnim->addState("alarm", true);
    alarm.tracks.push_back(
        {Animator::Property::Rotation,
         clockIcon,
         {Animator::key(0, 0), Animator::key(0.05f, 14), Animator::key(0.1f, -14), Animator::key(0.15f, 0)}});
    // Asks for clockSoundBool3 to be off as well, because both bools can be on together. With both
    // on, only the alarm transition matches, so the two states don't compete.
    clockAnim->addTransition("", "hurry", {{"clockSoundBool2", true}, {"clockSoundBool3", false}});
    clockAnim->addTransition("", "alarm", {{"clockSoundBool3", true}});
    // The way back from each state tests just the bool that led to it, so the alarm ends when
    // clockSoundBool3 goes off, even if clockSoundBool2 is still on.
    clockAnim->addTransition("hurry", "quiet", {{"clockSoundBool2", false}});
    clockAnim->addTransition("alarm", "quiet", {{"clockSoundBool3", false}});
    h.timer = clockObj->addComponent<Timer>();
    h.timer->sAVEandLOAD = store;
    // The timer takes the text's object rather than the Text itself.
    h.timer->textDisplay = timeText->gameObject;
    GameObject* sounds = s.createObject("clockSounds", clockObj);
    ClockSounds* voice = sounds->addComponent<ClockSounds>();
    voice->clockAnim = clockAnim;
    voice->tick = sound(s, sounds, "tick", "clockTick", true);
    voice->hurry = sound(s, sounds, "hurry", "clockHurry", true);
    voice->alarm = sound(s, sounds, "alarm", "clockAlarm", true);
    // The tick is shared: ClockSounds holds it beside the two other sounds, and the timer holds it
    // as its own clock sound.
    h.timer->clock = voice->tick;

    // Cargo panel.
    GameObject* cargo = element(s, ui, "cargoPanel", {1, 1}, {-290, -82}, {420, 140});
    sliced(cargo, "ui/panel.svg", 40, {0.24f, 0.22f, 0.36f, 0.9f});
    GameObject* ring = element(s, cargo, "EdgeGroundCuner", {0.5f, 0.5f}, {-150, 0}, {116, 116});
    env->EdgeGroundCuner = image(ring, "ui/ring.svg", {0, 0.76f, 1, 1});
    // A smaller copy of the ring, 104 inside 116, in the same colour. Its radial fill shows a
    // share of the cargo inside the full outer ring.
    GameObject* gauge = element(s, ring, "iconLoadedFill0", {0.5f, 0.5f}, {0, 0}, {104, 104});
    env->iconLoadedFill0 = image(gauge, "ui/ring.svg", {0, 0.76f, 1, 1});
    env->iconLoadedFill0->type = ImageType::Filled;
    env->iconLoadedFill0->fillMethod = FillMethod::Radial360;
    env->iconLoadedFill0->fillOrigin = 2;
    GameObject* icon = element(s, ring, "cargoIcon", {0.5f, 0.5f}, {0, 0}, {60, 60});
    image(icon, "level/cargo.svg")->preserveAspect = true;
    env->currentItemText =
        outlined(caption(s, cargo, "currentItemText", "0", {0, 26}, {110, 64}, 50, Color::white()));
    caption(s, cargo, "itemSlash", "/", {66, 26}, {30, 64}, 46, Color::white());
    env->totalItemText =
        outlined(caption(s, cargo, "totalItemText", "0", {132, 26}, {110, 64}, 50, Color::white()));
    // Starts in the environment's own `gree` colour, so the environment must exist before the HUD
    // is built.
    env->statusText =
        outlined(caption(s, cargo, "statusText", "Perfect !", {66, -36}, {280, 54}, 38, env->gree));

    // Balance.
    GameObject* money = element(s, ui, "BalanceBar", {1, 1}, {-210, -200}, {260, 76});
    sliced(money, "ui/panel.svg", 36, {0.24f, 0.22f, 0.36f, 0.9f});
    GameObject* coin = element(s, money, "CoinIcon", {0, 0.5f}, {44, 0}, {56, 56});
    image(coin, "ui/coin.svg")->preserveAspect = true;
    // Goes to the store and not into Hud, so the balance on screen belongs to the component that
    // keeps the save data.
    store->textBalance = outlined(
        caption(s, money, "textBalance", "0", {30, 0}, {170, 60}, 42, Color::white(), TextAlign::Left));
    return h;
}

// The briefing inside the take-mission panel: the three prizes, their total and the passed note.
void buildBriefing(Scene& s, GameObject* takePanel, Score0* score) {
    // Built after the results, because the Score0 it fills is created by buildResults(). The card
    // is a child of the take-mission panel and is shown and hidden with it.
    GameObject* card = element(s, takePanel, "briefing", {0, 0.5f}, {265, -20}, {460, 420});
    sliced(card, "ui/panel.svg", 44);
    caption(s, card, "briefingTitle", "Mission prizes", {0, 160}, {420, 64}, 44);
    const char* names[3] = {"Mission complete", "Vehicle condition", "Time"};
    // Addresses of the Score0 members, in the same order as `names` and `textNames`; the loop
    // writes each new text into its slot.
    Text** slots[3] = {&score->TakeMissionPanalMissionComplateText, &score->TakeMissionPanalVehiclevalidity,
                       &score->TakeMissionPanalAcquiredTime};
    const char* textNames[3] = {"TakeMissionPanalMissionComplateText", "TakeMissionPanalVehiclevalidity",
                                "TakeMissionPanalAcquiredTime"};
    for (int k = 0; k < 3; ++k) {
        // The lines fall at y 86, 24 and -38, leaving room for the total at -110 and the note at
        // -168.
        const float y = 86 - 62.0f * static_cast<float>(k);
        caption(s, card, std::string("briefingLine") + std::to_string(k + 1), names[k], {-80, y}, {260, 54},
                30, kInk, TextAlign::Left);
        *slots[k] = outlined(
            caption(s, card, textNames[k], "", {125, y}, {150, 54}, 36, Color::white(), TextAlign::Right), 3);
    }
    caption(s, card, "briefingTotal", "Total", {-80, -110}, {260, 56}, 38, kInk, TextAlign::Left);
    score->TakeMissionPanalTotalReward =
        outlined(caption(s, card, "TakeMissionPanalTotalReward", "", {125, -110}, {150, 60}, 42,
                         Color::white(), TextAlign::Right),
                 3);
    GameObject* passed = element(s, card, "youPassedThiStageTextTake", {0.5f, 0.5f}, {0, -168}, {420, 44});
    caption(s, passed, "youPassedTakeText", "Passed before: repeat prizes", {0, 0}, {420, 44}, 28, kRed);
    // Off by default, so a stage passed for the first time shows no note about repeat prizes.
    passed->setActive(false);
    score->youPassedThiStageTextTake = passed;
}

// The five ways out of a finished or failed mission, each named after its operation (with `suffix`
// where the scene has another row of them).
std::vector<RowButton> wayOuts(GameOver* over, const std::string& suffix) {
    // The order matters: buildGameOver() takes the second button as NextMission. The actions hold
    // the plain `over` pointer, so the GameOver must exist before the row is made and outlive it.
    return {{"RestartMission" + suffix, "Retry", kOrange, [over] { over->RestartMission(); }},
            {"NextMission" + suffix, "Next", kGreen, [over] { over->NextMission(); }},
            {"GarageButton" + suffix, "Garage", kBlue, [over] { over->GarageButton(); }},
            {"LevelMenu" + suffix, "Levels", kBlue, [over] { over->LevelMenu(); }},
            {"MainMenu" + suffix, "Menu", kBlue, [over] { over->MainMenu(); }}};
}

// The result panel "nextLevelButtonPanal": the card shown at the finish with its three lines, stars,
// total, the buttons and the double-pay offer.
GameObject* buildResults(Scene& s, GameObject* ui, Score0*& scoreOut, SAVEandLOAD* store, GameOver* over) {
    // The holder stays active and carries Score0 and the money sound; just the card inside it is
    // hidden. Hiding the holder instead would switch off the component that runs the count-up.
    GameObject* holder = fill(s, ui, "nextLevelButtonPanal");
    Score0* score = holder->addComponent<Score0>();
    // Hands back the second result, as the return value is the card. buildLevel() needs both: the
    // card for the trucks, the score for the briefing and the replay buttons.
    scoreOut = score;
    score->sAVEandLOAD = store;
    // Below the banner strip at the top and above the double-pay strip at the bottom.
    GameObject* card = panel(s, holder, "ResultCard", "Mission Complete!", {0, 0}, {980, 720});
    const char* starNames[3] = {"starhappy1", "starhappy2", "starhappy3"};
    GameObject** starSlots[3] = {&score->starhappy1, &score->starhappy2, &score->starhappy3};
    for (int k = 0; k < 3; ++k) {
        // The stars stand at x -170, 0 and 170, with the middle one raised by 16.
        const Vec2 at{-170.0f + 170.0f * static_cast<float>(k), 200.0f + (k == 1 ? 16.0f : 0.0f)};
        GameObject* slot =
            element(s, card, std::string("starSlot") + std::to_string(k + 1), {0.5f, 0.5f}, at, {120, 120});
        // The empty star is the parent and the gold one a child of the same size on top, so hiding
        // the gold star leaves its outline in place.
        image(slot, "level/star_empty.svg")->preserveAspect = true;
        GameObject* st = element(s, slot, starNames[k], {0.5f, 0.5f}, {0, 0}, {120, 120});
        image(st, "ui/star.svg")->preserveAspect = true;
        *starSlots[k] = st;
    }
    // One row of the card. The last two fields point at Score0 members, so the loop below can
    // store the row and its text where the count-up looks for them.
    struct Line {
        const char* object;
        const char* label;
        const char* text;
        GameObject** slot;
        Text** textSlot;
    } lines[4] = {
        {"missionComplat", "Mission complete", "missionComplateText", &score->missionComplat,
         &score->missionComplateText},
        {"acquiredTime", "Time bonus", "acquiredTimeText", &score->acquiredTime, &score->acquiredTimeText},
        {"vehiclevalidit", "Vehicle condition", "vehiclevalidityText", &score->vehiclevalidit,
         &score->vehiclevalidityText},
        {"totalearn", "Total", "totalEarnText", &score->totalearn, &score->totalEarnText},
    };
    for (int k = 0; k < 4; ++k) {
        // The rows fall at y 90, 14, -62 and -152: steps of 76, with 14 more before the total to
        // set it apart.
        const float y = 90 - 76.0f * static_cast<float>(k) - (k == 3 ? 14.0f : 0.0f);
        GameObject* row = element(s, card, lines[k].object, {0.5f, 0.5f}, {0, y}, {820, 66});
        rect(row, k == 3 ? Color{0.24f, 0.22f, 0.36f, 0.25f} : Color{0.24f, 0.22f, 0.36f, 0.1f});
        caption(s, row, std::string(lines[k].object) + "Label", lines[k].label, {-200, 0}, {400, 60},
                k == 3 ? 46 : 40, kInk, TextAlign::Left);
        *lines[k].textSlot = outlined(caption(s, row, lines[k].text, "", {220, 0}, {360, 60},
                                              k == 3 ? 50 : 44, Color::white(), TextAlign::Right),
                                      3);
        *lines[k].slot = row;
        // Starts hidden, so that the count-up can bring the lines in one after another.
        row->setActive(false);
    }
    GameObject* passed = element(s, card, "youPassedThiStageTextLevel0", {0.5f, 0.5f}, {0, -230}, {800, 50});
    caption(s, passed, "youPassedLevelText", "Stage passed before: repeat prizes", {0, 0}, {800, 50}, 32,
            kRed);
    passed->setActive(false);
    score->youPassedThiStageTextLevel0 = passed;
    GameObject* missed = element(s, card, "NotStarSoundObj", {0.5f, 0.5f}, {300, 250}, {160, 60});
    outlined(caption(s, missed, "missedText", "Missed!", {0, 0}, {160, 60}, 40, kRed));
    // Plays on enable, so switching the object on shows the word and sounds the miss together,
    // with no separate play call.
    sound(s, missed, "starMissedSound", "starMissed", false)->playOnEnable = true;
    missed->setActive(false);
    score->NotStarSoundObj = missed;

    GameObject* buttons = element(s, card, "buttonList", {0.5f, 0.5f}, {0, -310}, {940, 120});
    // The suffix keeps these object names apart from the game-over row and the pause row, which
    // offer the same ways out. Five buttons 176 wide in steps of 188 take 928 of the 940 units.
    buttonRow(s, buttons, wayOuts(over, " results"), {0, 0}, 188, {176, 100});
    buttons->setActive(false);
    score->buttonList = buttons;

    // The double-pay offer is a strip under the card, so the count-up above stays in sight.
    GameObject* dbl = panel(s, holder, "doubleScorePanal", "", {0, 0}, {1100, 150});
    // Moves the strip from the centre to the lower edge of the screen, where it covers y 15 to
    // 165. As a child of the holder and not of the card, it can be shown or hidden on its own.
    dbl->getComponent<RectTransform>()->set({0.5f, 0}, {0, 90}, {1100, 150});
    caption(s, dbl, "doubleScorePanalTitle", "Double your pay?", {-280, 28}, {500, 56}, 40);
    caption(s, dbl, "doubleText", "Watch a video and get the pay again.", {-280, -28}, {500, 44}, 28);
    bind(button(s, dbl, "WatchADS", "Watch", {190, 0}, {230, 100}), [score] { score->WatchADS(); });
    bind(button(s, dbl, "HideDoubleScorePanal", "No thanks", {425, 0}, {220, 100}, kRed),
         [score] { score->HideDoubleScorePanal(); });
    dbl->setActive(false);
    score->doubleScorePanal = dbl;

    GameObject* anim = s.createObject("BalanceAnimResults", card);
    Animator* a = anim->addComponent<Animator>();
    a->addState("idle");
    auto& up = a->addState("plusBalance", true);
    // Pulses the Total row by 5 percent, peaking at 0.08 s. It must come after the loop above,
    // which fills that slot; while the slot is empty the card would be scaled instead.
    up.tracks.push_back(
        {Animator::Property::Scale,
         lines[3].slot[0] ? *lines[3].slot : card,
         {Animator::key(0, 1, 1), Animator::key(0.08f, 1.05f, 1.05f), Animator::key(0.16f, 1, 1)}});
    // The pulse lasts as long as the bool is on, and the transition below returns to idle when it
    // goes off.
    a->addTransition("", "plusBalance", {{"plusBalance", true}});
    a->addTransition("plusBalance", "idle", {{"plusBalance", false}});
    score->BalanceAnim = a;
    score->moneySound = sound(s, holder, "moneySound", "money", true);
    // Hidden last, once everything inside is built. The card is returned, and buildLevel() gives
    // it to the trucks as `nextLevelButton`.
    card->setActive(false);
    return card;
}

// The game-over presentations and their offers, the five buttons, on the object "GameOver".
GameOver* buildGameOver(Scene& s, GameObject* ui, SAVEandLOAD* store) {
    // GameOver lives on an object of its own, apart from the screen it controls, so hiding panels
    // never switches the component off.
    GameObject* o = s.createObject("GameOver");
    GameOver* over = o->addComponent<GameOver>();
    // The class has two store members under different names, and both must be set.
    over->sAVEandLOAD = store;
    over->saveAndLoad = store;
    GameObject* screen = fill(s, ui, "GameOverPanal");
    Animator* anim = screen->addComponent<Animator>();
    // The states have no tracks and move nothing. They are just names that StatePanels pairs with
    // the panels below, so the spelling must agree in both places.
    for (const char* st :
         {"DefiultState00", "ExplosionPanalMenuAnim", "TimePanalMenuAnim", "fuelPanalMenuAnim"})
        anim->addState(st);
    // No panel is listed for this state, so while it plays no presentation is due.
    anim->setDefaultState("DefiultState00");
    over->GameOverPanal = anim;
    StatePanels* panels = screen->addComponent<StatePanels>();
    panels->animator = anim;

    GameObject* dimmer = fill(s, screen, "gameOverDim");
    rect(dimmer, kDim);
    GameObject* boom = panel(s, screen, "panalGameOverExplosion", "Mission failed", {0, 80}, {900, 460});
    // Gets the text below so that it can state the actual reason; the sentence given there is what
    // shows until it does.
    FailureReason* why = boom->addComponent<FailureReason>();
    why->gameOver = over;
    why->reasonText =
        caption(s, boom, "explosionText", "The truck or its cargo did not make it.", {0, 20}, {820, 80}, 38);
    GameObject* clockPanel = panel(s, screen, "panalGameOverTime", "Time out!", {0, 80}, {900, 460});
    caption(s, clockPanel, "timeText", "The clock ran out before the finish.", {0, 50}, {800, 80}, 40);
    // The holder around the button is what `over` gets, so the whole offer can be removed while
    // the rest of the time-out panel stays.
    GameObject* more = element(s, clockPanel, "button_Add_Some_time", {0.5f, 0.5f}, {0, -80}, {520, 120});
    bind(button(s, more, "Free_Time_Button", "+60 s for a video", {0, 0}, {520, 120}, kGreen),
         [over] { over->Free_Time_Button(); });
    over->button_Add_Some_time = more;
    GameObject* fuelPanel = panel(s, screen, "panalGameOverFuel", "Out of fuel!", {0, 80}, {900, 460});
    over->panalGameOverFuel = fuelPanel;
    Button* buy = bind(button(s, fuelPanel, "BuyFuel", "", {-200, -40}, {340, 130}, kOrange),
                       [over] { over->BuyFuel(); });
    // This button carries two captions of its own, the offer and the price, so the built-in label
    // is turned off. The child is found as the button's name plus "Label".
    if (GameObject* l = buy->gameObject->findChild("BuyFuelLabel")) l->setActive(false);
    caption(s, buy->gameObject, "BuyFuelCaption", "Full tank", {0, 28}, {320, 50}, 34, Color::white());
    over->PriceReFuelText = outlined(
        caption(s, buy->gameObject, "PriceReFuelText", "", {0, -26}, {320, 56}, 42, Color::white()), 3);
    over->buyFuelButton = buy;
    Button* freeBtn =
        bind(button(s, fuelPanel, "ViewAd", "Free tank (video)", {200, -40}, {340, 130}, kGreen),
             [over] { over->ViewAd(); });
    over->freeFuelButton = freeBtn;
    // A child of the screen, not of the fuel panel, and added after it, so it draws over that
    // panel. It is not in the StatePanels list, so GameOver has to open and close it.
    GameObject* offer = panel(s, screen, "wathAdFuel", "Not enough coins", {0, 40}, {760, 360});
    caption(s, offer, "wathAdFuelText", "Watch a video for a free tank?", {0, 40}, {680, 80}, 38);
    bind(button(s, offer, "wathAdFuel0", "Watch", {-150, -90}, {260, 110}), [over] { over->wathAdFuel0(); });
    bind(button(s, offer, "NoThanks", "No thanks", {150, -90}, {260, 110}, kRed),
         [over] { over->NoThanks(); });
    over->wathAdFuel = offer;
    GameObject* counter = element(s, fuelPanel, "PriceAndLetrsBuytext", {0.5f, 0.5f}, {0, -170}, {700, 70});
    over->tankIsFuelLitersText =
        outlined(caption(s, counter, "tankIsFuelLitersText", "", {-160, 0}, {300, 64}, 46, kGreen));
    over->tankIsFuelPriceText =
        outlined(caption(s, counter, "tankIsFuelPriceText", "", {160, 0}, {300, 64}, 46, kYellow));
    over->freeText = caption(s, fuelPanel, "freeText", "Free refill!", {0, 120}, {500, 60}, 40, kGreen);
    over->PriceAndLetrsBuytext = counter;

    GameObject* navRow = element(s, screen, "gameOverButtons", {0.5f, 0.5f}, {0, -260}, {1000, 120});
    std::vector<Button*> navs = buttonRow(s, navRow, wayOuts(over, ""), {0, 0}, 200, {186, 104});
    // Index 1 is NextMission in the order set by wayOuts(). GameOver gets this one separately so
    // it can treat it differently from the four other ways out.
    over->nextMissionButton = navs[1]->gameObject;
    // This assignment replaces the whole list, so the entries for the button row have to be pushed
    // after it.
    panels->panels = {{"ExplosionPanalMenuAnim", boom},
                      {"TimePanalMenuAnim", clockPanel},
                      {"fuelPanalMenuAnim", fuelPanel}};
    for (GameObject* p : {boom, clockPanel, fuelPanel})
        p->setActive(false);
    // The shared parts: the dim and the buttons come and go with any presentation.
    dimmer->setActive(false);
    navRow->setActive(false);
    // There is one shared slot and the dim takes it.
    panels->shared = dimmer;
    // The button row is therefore listed once under each of the three states, and so appears with
    // every presentation. A new presentation needs its own entry here as well.
    panels->panels.push_back({"ExplosionPanalMenuAnim", navRow});
    panels->panels.push_back({"TimePanalMenuAnim", navRow});
    panels->panels.push_back({"fuelPanalMenuAnim", navRow});
    offer->setActive(false);

    GameObject* effect = s.createObject("tryAgainEffect");
    sprite(s, effect, "tryAgainStar", "ui/star.svg", {0, 2}, 80, 6, {1, 1, 1, 0.85f});
    over->tryAgainEffect = effect;

    GameObject* balanceAnim = s.createObject("BalanceAnimGameOver", screen);
    // These states have no tracks either, so setting a bool changes the state and not the picture.
    // Each state is named like the bool that starts it and goes back to idle when that bool goes
    // off.
    Animator* ba = balanceAnim->addComponent<Animator>();
    ba->addState("idle");
    ba->addState("subBalance", true);
    ba->addState("freeBalance", true);
    ba->addTransition("", "subBalance", {{"subBalance", true}});
    ba->addTransition("", "freeBalance", {{"freeBalance", true}});
    ba->addTransition("subBalance", "idle", {{"subBalance", false}});
    ba->addTransition("freeBalance", "idle", {{"freeBalance", false}});
    over->BalanceAnim = ba;
    return over;
}

// The pause button and panel with the volume slider; leaving from the pause panel runs time again
// (Resume00) so the way out can wait its two seconds.
void buildPause(Scene& s, GameObject* ui, GameObject* overlay, SAVEandLOAD* store, GameOver* over) {
    // Kept off the panel, which is switched off below; a component on the panel would go inactive
    // with it.
    GameObject* menuObj = s.createObject("PauseMenu");
    PauseMenu* pause = menuObj->addComponent<PauseMenu>();
    pause->saveandLoad = store;
    // The button goes on the level canvas and the panel on the overlay canvas. The overlay has the
    // higher order, so the dim covers the button while paused.
    pause->Pause_Button = iconButton(s, ui, "Pause_Button", "ui/pause.svg", {0, 0}, {110, 110});
    pause->Pause_Button->gameObject->getComponent<RectTransform>()->set({0, 1}, {80, -80}, {110, 110});
    // Escape or P (the gamepad's Back) pauses; while paused the same keys press Resume instead, as
    // the pause panel covers the pause button.
    bindControl(*pause->Pause_Button->gameObject, {Key::Escape, Key::P}, {GamepadButton::Back}).label =
        "pause";
    GameObject* screen = fill(s, overlay, "pauseMenu");
    rect(screen, kDim);
    GameObject* card = panel(s, screen, "pausePanel", "Paused", {0, 0}, {860, 620});
    caption(s, card, "VolumeLabel", "Volume", {-250, 140}, {300, 60}, 44, kInk, TextAlign::Left);
    Slider* volume = slider(s, card, "soundMixer", {120, 140}, {440, 60}, 1);
    // Sits on the slider's own object and also gets the slider and the store, which links the
    // volume on screen with the saved one.
    AudioManger* audio = volume->gameObject->addComponent<AudioManger>();
    audio->saveAndLoad = store;
    audio->soundMixer = volume;
    Button* resume = button(s, card, "Resume", "Resume", {0, 20}, {420, 120});
    bind(resume, [pause] { pause->Resume(); });
    bindControl(*resume->gameObject, {Key::Escape, Key::P}, {GamepadButton::Back, GamepadButton::East})
        .label = "resume";
    // Each way out runs time again first.
    auto leave = [pause, over](void (GameOver::*op)()) -> std::function<void()> {
        // Captures by value, because the buttons call this long after buildPause() has returned
        // and `op` is gone. The member pointer lets one wrapper serve all three ways out.
        return [pause, over, op] {
            pause->Resume00();
            (over->*op)();
        };
    };
    // Does not use wayOuts(): these actions must go through `leave`, and just three ways out are
    // offered while paused.
    buttonRow(s, card,
              {{"RestartMission pause", "Retry", kBlue, leave(&GameOver::RestartMission)},
               {"LevelMenu pause", "Levels", kBlue, leave(&GameOver::LevelMenu)},
               {"MainMenu pause", "Menu", kBlue, leave(&GameOver::MainMenu)}},
              {0, -160}, 260, {230, 110});
    screen->setActive(false);
    pause->pauseMenu = screen;
}

// The loading overlay, run on while the road is built.
::loadingScript* buildLoading(Scene& s, GameObject* overlay, SAVEandLOAD* store, SpriteShapScript* road) {
    // Built after the other overlay screens and so drawn above them. Unlike the results and pause
    // panels it is not switched off here, so the level opens with it showing.
    GameObject* screen = fill(s, overlay, "loadingPanal");
    rect(screen, {0.1f, 0.09f, 0.16f, 0.96f});
    GameObject* card = panel(s, screen, "LoadingCard", "", {0, 0}, {900, 260});
    Slider* bar = slider(s, card, "slider_loading", {0, -30}, {760, 64}, 0, kGreen);
    // The slider serves as a progress bar, so it takes no input, and its knob is hidden if it has
    // one.
    bar->interactable = false;
    if (GameObject* knob = bar->gameObject->findChild("HandleArea")) knob->setActive(false);
    Text* caption0 = caption(s, card, "loadingText", "Loading...", {0, 60}, {760, 70}, 50, kInk);
    GameObject* o = s.createObject("loadingScript");
    ::loadingScript* loader = o->addComponent<::loadingScript>();
    loader->saveAndLoad = store;
    loader->spriteShapScript = road;
    loader->loadingPanal = screen;
    loader->slider_loading = bar;
    loader->loadingText = caption0;
    // The link runs both ways: the loader has the store, and the store can reach the loader.
    store->loadingScript = loader;
    return loader;
}

// Builds the parts first and joins them afterwards, since many of them point at each other. The
// store comes before the world, the world before the trucks and HUD, and GameOver before the
// results and pause panels, whose buttons call it.
void buildLevel(Scene& s) {
    MissionRecorder::attach(s);
    Network_Ads::ensure();
    GameObject* storeObj = s.createObject("SAVEandLoadScript");
    SAVEandLOAD* store = storeObj->addComponent<SAVEandLOAD>();
    store->VegetablesBagList = newStringList();

    World w = buildWorld(s, store);
    // These three are filled by the function passed to buildTruckRig() below, so they are of no
    // use until that call returns.
    GameObject* ui = nullptr;
    GameObject* overlay = nullptr;
    Hud hud;
    // The cargo rides on the trucks; the HUD goes on the canvas first, so the driving controls and
    // the take-mission panel draw over it.
    truck::TruckRig rig = truck::buildTruckRig(s, kTruckStart, store, [&](CarControlls* trucks) {
        // Runs as soon as the trucks exist, because the loads are attached to them, and before the
        // rig builds its controls.
        cargo::buildLoads(s, trucks, w.env, store);
        // The canvas numbers set the drawing order: the overlay at 50 covers the level's HUD,
        // controls and gauges at 10.
        ui = canvas(s, "LevelCanvas", 10);
        overlay = canvas(s, "OverlayCanvas", 50);
        hud = buildHud(s, ui, store, w.env);
        // The rig puts the driving controls, gauges and take-mission panel on the canvas returned
        // here.
        return ui;
    });
    CarControlls* cars = rig.cars;
    Movebutton* controls = rig.controls;
    CunterSpeed* gauges = rig.gauges;
    CameraController* camera = rig.camera;
    GameOver* over = buildGameOver(s, overlay, store);
    // Passed by reference and set inside buildResults(); the two calls that use `score` further
    // down must stay after it.
    Score0* score = nullptr;
    GameObject* resultCard = buildResults(s, overlay, score, store, over);
    buildBriefing(s, rig.takeMissionPanel, score);
    buildPause(s, ui, overlay, store, over);
    buildLoading(s, overlay, store, w.road);
    // Adds to the results' button list, which exists only after buildResults() has stored it in
    // `score`.
    replays::addWatchButtons(s, over, score->buttonList);

    // The author's references between the level's components.
    w.env->carControll = cars;
    // From here on the parts are joined. Many links run in both directions, such as score to
    // trucks and trucks to score, so they can't be set until both ends exist.
    w.env->camcontroll = camera;
    hud.timer->gameover = over;
    hud.timer->carControll = cars;
    hud.timer->movebutton = controls;
    score->carControll = cars;
    score->movebutton = controls;
    score->timer = hud.timer;
    score->cunterSpeed = gauges;
    over->cameraController = camera;
    over->carControll = cars;
    over->cunterSpeed = gauges;
    over->timer = hud.timer;
    over->movebutton = controls;
    // GameOver gets the objects of the controls and gauges beside the components, so it can hide
    // each group whole.
    over->moveButtonHide = controls->gameObject;
    over->cunterspeedButtonHide = gauges->gameObject;
    cars->score = score;
    cars->saveAndLoad = store;
    cars->gameOver = over;
    cars->timer = hud.timer;
    cars->movebutton = controls;
    // The trucks get the hidden card, not its holder, so showing the result means switching this
    // object on.
    cars->nextLevelButton = resultCard;
    controls->timer = hud.timer;
    controls->sAVEandLOAD = store;
    controls->carControll = cars;
    gauges->gameOver = over;
    camera->saveAndLoad = store;
    // The distance meter and the finish trigger ride on every truck's body; only the chosen truck's
    // is active.
    bool markers = false;
    for (CarBodycollisioHit* body : cargo::truckBodies(cars)) {
        body->score = score;
        body->timer = hud.timer;
        body->saveAndLoad = store;
        body->carControll = cars;
        body->cunterSpeed = gauges;
        body->flage = w.flag->getComponent<BoxCollider>();
        // Each truck body gets its own meter, but they all share one bar, one text and one pair of
        // markers. That works because no more than one truck is active at a time.
        rangeKm* range = body->gameObject->addComponent<rangeKm>();
        range->imageRangMetrs0 = hud.bar;
        range->EdgeGround = hud.frame;
        range->rangeText = hud.rangeText;
        range->levelsEnvaroment = w.env;
        range->carControll = cars;
        range->spriteShapScript = w.road;
        // Makes the marker pair once, at the first body; later bodies reuse it. Without the check
        // each truck would add a new pair and the earlier meters would keep the old ones.
        if (!markers) {
            buildMarkers(s, hud.markers);
            markers = true;
        }
        range->rangeMetrsSum = hud.markers[0];
        range->rangeMetrsSub = hud.markers[1];
    }
}

// Nothing refers to this object by name. Its constructor runs during the program's static
// initialisation and gives the catalogue the scene's number, name and builder.
SceneCatalog::Entry levelScene(5, "4stage4", buildLevel);

}  // namespace
}  // namespace hh
