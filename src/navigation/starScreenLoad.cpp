/*
 * Holds the start screen until the settings check reports Updated, then fills the bar in random
 * small steps and opens the start menu. StarGame() starts starLoad(), which waits and then runs
 * load() as part of itself. The network state is only logged and does not affect the start.
 */
#include "navigation/starScreenLoad.h"

#include <string>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/services/Reachability.h"
#include "platform/ui/Slider.h"

#include "services/UpdateGameScripts.h"

void starScreenLoad::onCreate() {
    if (loadSlider) loadSlider->setValue(0);
    switch (hh::NetworkReachability::current()) {
        case hh::Reachability::NotReachable:
            hh::Log::write("Network Not Avalible");
            break;
        case hh::Reachability::ViaLocalNetwork:
            hh::Log::write("Network connect WiFi");
            break;
        case hh::Reachability::ViaCarrierData:
            hh::Log::write("Network connect Data");
            break;
    }
}

bool starScreenLoad::updated() const {
    return !updateGame || updateGame->Updated;
}

void starScreenLoad::StarGame() {
    startRoutine(starLoad());
}

hh::Routine starScreenLoad::starLoad() {
    // Asks again once a second; while Updated stays false the game remains on this screen.
    while (!updated()) {
        hh::Log::write("while");
        co_await hh::wait(1);
    }
    co_await load();
}

hh::Routine starScreenLoad::load() {
    co_await hh::wait(0.15);
    if (!loadSlider) co_return;
    // The slider itself holds the progress. Steps average about 0.0095 every 0.02 s, so filling it
    // takes around 105 steps, a little over two seconds.
    while (loadSlider->value() < 1) {
        float w = hh::Random::range(0.01f, 0.03f);
        float s = hh::Random::range(0.001f, 0.018f);
        co_await hh::wait(w);
        loadSlider->setValue(loadSlider->value() + s);
    }
    hh::Engine::current().loadScene(kStartMenuIndex);
}

void starScreenLoad::Open_Url_Update() {
    if (updateGame) hh::Application::openUrl(updateGame->UrlUpdate);
}

void starScreenLoad::Open_Url_Rate() {
    if (updateGame) hh::Application::openUrl(updateGame->UrlRate);
}

void starScreenLoad::ExitApp() {
    hh::Application::quit();
}
