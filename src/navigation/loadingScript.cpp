/*
 * Turns scene changes into timed coroutines. A load call starts a routine that resets the bar,
 * usually paces it and its captions through a run of waits, then asks the engine for a background
 * load and keeps the handle in currentLoad. The routines share bar_, so each one sets a starting
 * value before stepping it by 0.01. That stepping follows counts and waits; the load's real
 * progress only picks the closing values. Sound is switched off in onCreate() and comes back at
 * the end of Wait_Earth_Create().
 */
#include "navigation/loadingScript.h"

#include "platform/Inspector.h"

#include "level/LevelsEnvaroment.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progress/SAVEandLOAD.h"
#include "terrain/SpriteShapScript.h"
#include "vehicle/CarControlls.h"
#include "vehicle/Movebutton.h"

void loadingScript::setBar(float value) {
    bar_ = value;
    if (slider_loading) {
        slider_loading->setValue(value);
        // Reads the value back so that the next bar_ + 0.01f step starts from what the slider
        // really holds; without a slider bar_ counts on alone.
        bar_ = slider_loading->value();
    }
}

void loadingScript::setCaption(const char* text) {
    if (loadingText) loadingText->text = text;
}

void loadingScript::setSound(bool on) {
    if (saveAndLoad) saveAndLoad->SoundBool = on;
}

void loadingScript::onCreate() {
    setSound(false);
    hh::Scene* active = hh::Engine::current().activeScene();
    // The scene that owns this object decides; the active scene is asked only when the object has
    // none.
    bool stage = gameObject->scene() ? gameObject->scene()->name() == kStageSceneName
                                     : active && active->name() == kStageSceneName;
    if (stage) {
        if (loadingPanal) loadingPanal->setActive(true);
        startRoutine(Wait_Earth_Create());
    } else if (loadingPanal) {
        loadingPanal->setActive(false);
    }
}

hh::Routine loadingScript::Wait_Earth_Create() {
    int i = 35;
    setCaption("Create Road...");
    setBar(0.35f);
    if (hh::NetworkReachability::current() == hh::Reachability::NotReachable)
        hh::Log::write("Network Not Avalible");
    co_await hh::wait(0.1);
    // The road generator sets its length when it starts, after this overlay was created: the pace
    // is read once the road has it.
    int allPoint = 0;
    if (spriteShapScript) allPoint = spriteShapScript->allPoint;
    // The division by 320 is a whole-number one: 3200 points give 10 / 110, about 0.09 s a step
    // and roughly 6 s for the 65 steps below, while fewer than 320 points give no pause at all.
    timeForLoading = static_cast<float>(allPoint / 320) / 110.0f;
    // 62 steps from 35 to 97 take the bar from 0.35 to about 0.97; the three steps after the loop
    // bring it to 1.
    while (i < 97) {
        // Repeated at each step, so sound switched on elsewhere during the build is muted again by
        // the next step.
        setSound(false);
        co_await hh::wait(timeForLoading);
        i += 1;
        setBar(bar_ + 0.01f);
    }
    setCaption("Plase Wait..");
    for (int k = 0; k < 3; ++k) {
        co_await hh::wait(timeForLoading);
        i += 1;
        setBar(bar_ + 0.01f);
    }
    co_await hh::wait(0.2);
    setCaption("Done!");
    co_await hh::wait(0.3);
    setSound(true);
    if (spriteShapScript && spriteShapScript->levelsEnvaroment &&
        spriteShapScript->levelsEnvaroment->carControll &&
        spriteShapScript->levelsEnvaroment->carControll->movebutton)
        spriteShapScript->levelsEnvaroment->carControll->movebutton->DisibeMuteSound();
    if (loadingPanal) loadingPanal->setActive(false);
    hh::Log::write("well Done !");
}

void loadingScript::lLoadLevelSpeed(int SceneIndex) {
    startRoutine(LoadSceneSpeed(SceneIndex));
}

hh::Routine loadingScript::LoadSceneSpeed(int SceneIndex) {
    setBar(0);
    currentLoad = hh::Engine::current().loadSceneAsync(SceneIndex);
    // The load replaces this scene as soon as it completes, which ends this routine with it.
    while (currentLoad && !currentLoad->isDone) {
        // The waits only space out the checks of isDone; they do not hold the scene change back.
        co_await hh::wait(5);
        co_await hh::wait(3);
        co_await hh::nextFrame();
    }
}

void loadingScript::LoadStageScene() {
    startRoutine(LoadStageScene0());
}

hh::Routine loadingScript::LoadStageScene0() {
    if (loadingPanal) loadingPanal->setActive(true);
    co_await hh::wait(0.1);
    setBar(0);
    int i = 0;
    co_await hh::wait(0.03);
    // The bar moves 34 times, to about 0.34, with 33 waits of 0.03 s between, so about a second
    // passes before the load is even requested. The break comes before the wait, so no pause
    // follows the last step.
    for (;;) {
        setBar(bar_ + 0.01f);
        if (i >= 1 && i <= 31) setCaption("Loading...");
        i += 1;
        if (i >= 34) break;
        co_await hh::wait(0.03);
    }
    // This routine's own load (a second level button pressed meanwhile starts another one).
    std::shared_ptr<hh::SceneLoad> load = hh::Engine::current().loadSceneAsync(kStageSceneIndex);
    currentLoad = load;
    // The level is built within a frame; it waits until "Downloading..." and the bar's 0.35 have
    // been on screen long enough to be read, then replaces this scene.
    load->allowSceneActivation = false;
    bool shown = false;
    while (!load->isDone) {
        // Dividing by 0.9 rescales the progress, so this passes once the raw value is above 0.45.
        if (load->progress / 0.9f > 0.5f) {
            setBar(0.35f);
            setCaption("Downloading...");
            // The reading pause is taken once; later rounds just hold the bar and caption until
            // the load is done.
            if (!shown) {
                shown = true;
                co_await hh::wait(kDownloadingShown);
                load->allowSceneActivation = true;
            }
        }
        co_await hh::nextFrame();
    }
}

void loadingScript::ShowLoading() {
    setBar(0);
    setCaption("Loading...");
    if (loadingPanal) loadingPanal->setActive(true);
}

void loadingScript::LoadLevels(int SceneIndex) {
    startRoutine(LoadScene(SceneIndex));
}

hh::Routine loadingScript::LoadScene(int SceneIndex) {
    setBar(0);
    if (loadingPanal) loadingPanal->setActive(true);
    co_await hh::wait(0.5);
    for (int i = 0; i < 98; ++i) {
        // Each step lasts a hundredth of timeForLoading, so the 98 steps together take about one
        // timeForLoading and leave the bar near 0.98.
        co_await hh::wait(timeForLoading / 100);
        setBar(bar_ + 0.01f);
        if (i >= 1 && i <= 33)
            setCaption("Loading...");
        else if (i >= 34 && i <= 85)
            setCaption("Create Road...");
        else if (i >= 86)
            setCaption("  Please wait...");
    }
    currentLoad = hh::Engine::current().loadSceneAsync(SceneIndex);
    while (currentLoad && !currentLoad->isDone) {
        if (currentLoad->progress / 0.9f > 0.5f) {
            setBar(1);
            setCaption("Done!");
            co_await hh::wait(6);
            co_await hh::wait(10);
            // Reached only if this scene is still here 16 s after the load passed the halfway
            // mark; normally the new scene has replaced it by then.
            if (loadingPanal) loadingPanal->setActive(false);
        } else {
            setBar(0.99f);
        }
        co_await hh::nextFrame();
    }
}

void loadingScript::inspect(hh::Inspector& in) {
    in.field("timeForLoading", timeForLoading);
}
