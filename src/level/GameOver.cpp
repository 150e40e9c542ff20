/*
 * Ends a failed run, works out why it failed, and either resumes it or leaves the level. The
 * physics-step watch and gameOver01() both start Gameover0(), which stores the cause in
 * `gameOverCheck` and passes on to panelRoutine() for the matching panel and offers. Fuel offers
 * resume through TryAgainGame0(), which works once, while the time offer starts TryAgainGame()
 * directly. `timer->gameOver` is the shared latch: it silences the watch while a failure is being
 * handled, and TryAgainGame() clears it. The leaving buttons show the loading overlay and an
 * advertisement if one is loaded, then change scene after a delay.
 */
#include "level/GameOver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/CunterSpeed.h"
#include "level/LevelsEnvaroment.h"
#include "level/Timer.h"
#include "navigation/loadingScript.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/NumberFormat.h"
#include "platform/Random.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/LevelKeys.h"
#include "progress/SAVEandLOAD.h"
#include "services/Network_Ads.h"
#include "vehicle/CameraController.h"
#include "vehicle/CarControlls.h"
#include "vehicle/Movebutton.h"

namespace {

void show(hh::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

void write(hh::Text* t, const std::string& value) {
    if (t) t->text = value;
}

// Brakes the truck through its wheels: 3 when the run fails, 10 once the panel opens, and back to
// 0 on resume.
void wheelDrag(CarControlls* c, float drag) {
    if (!c) return;
    for (hh::Rigidbody* w : {c->rbFrontWheel, c->rbBackWheel})
        if (w) w->setDrag(drag);
}

}  // namespace

// The tests are ordered by priority, so an earlier cause hides a later one. An empty tank with 2
// left on the clock is cause 2; with 30 left it is 3 while the resume is unused and 4 afterwards.
// Exactly 3 on the clock is not yet a time-out.
int32_t GameOver::Cause(float health, float fuel, int32_t boxes, int32_t required, int32_t timeLeft,
                        bool resumeLeft, int32_t previous) {
    if (health <= 0 || boxes < required) return 1;
    if (timeLeft < 3) return 2;
    if (fuel <= 0 && resumeLeft) return 3;
    if (fuel <= 0) return 4;
    return previous;
}

// Starts with the offers hidden and both fuel buttons disabled; panelRoutine() enables them later.
// The two `once` flags each stand for one recovery still available in this run.
void GameOver::onCreate() {
    show(wathAdFuel, false);
    show(tryAgainEffect, false);
    show(PriceAndLetrsBuytext, false);
    if (freeText) freeText->setEnabled(false);
    if (freeFuelButton) freeFuelButton->interactable = false;
    if (buyFuelButton) buyFuelButton->interactable = false;
    onceGameOver = true;
    onceGameTime_Bool = true;
    freeFuelBool = false;
}

void GameOver::onStart() {
    // Inactive objects are included, so the advertisement component is found even when its object
    // is switched off.
    Network_ads = hh::GameObject::findObjectOfType<Network_Ads>(hh::FindInactive::yes);
}

// Watches health, fuel and cargo but not the clock; running out of time has to come in through
// gameOver01().
void GameOver::onFixedStep() {
    if (!timer || !cunterSpeed || !saveAndLoad || timer->gameOver) return;
    if (cunterSpeed->health <= 0 || cunterSpeed->fuel <= 0 ||
        saveAndLoad->BoxsCunt < saveAndLoad->CuntVegetablesWin) {
        if (movebutton) movebutton->EnibleMuteSound();
        // The latch is set before the routine starts, so the next physics step returns early
        // instead of starting the routine again.
        timer->gameOver = true;
        startRoutine(Gameover0());
    }
}

// Does not test or set `timer->gameOver` itself. The fuel-out sequence sets it before calling,
// which keeps the watch from starting a parallel Gameover0().
void GameOver::gameOver01() {
    if (carControll) carBody = carControll->rb;
    if (carBody) carBody->addForce({0, 3}, hh::ForceMode::Impulse);
    startRoutine(Gameover0());
}

hh::Routine GameOver::Gameover0() {
    if (carControll) {
        if (carControll->WheelEatingitemSound) carControll->WheelEatingitemSound->setMute(true);
        if (carControll->faillingItemSound) carControll->faillingItemSound->setMute(true);
    }
    if (cameraController) cameraController->zoomCamera();
    wheelDrag(carControll, 3);
    co_await hh::wait(2);
    // The mission can still be completed during the two seconds above; then no failure panel
    // appears.
    if (sAVEandLOAD && sAVEandLOAD->missionComplatebool) co_return;
    if (movebutton) movebutton->EnibleMuteSound();
    if (timer) {
        if (timer->clockAnimSound) timer->clockAnimSound->setBool("clockSoundBool", false);
        timer->takingAway = true;
    }
    const float fuel = cunterSpeed ? cunterSpeed->fuel : 0;
    if (carControll) {
        // Whole coins for the missing litres, cut and not rounded: at 2.5 a litre, a tank of 40
        // holding 3.5 lacks 36.5 litres, which is 91.25 and is shown as 91.
        const float price =
            std::trunc(carControll->priceFor1LierFuel * (carControll->tankCarCapacity - fuel));
        write(PriceReFuelText, hh::NumberFormat::general(price) + "<color=#29DE00> $");
    }
    // Missing gauges count as health 0, which makes the cause 1; a missing timer counts as no time
    // left.
    const float health = cunterSpeed ? cunterSpeed->health : 0;
    const int32_t boxes = saveAndLoad ? saveAndLoad->BoxsCunt : 0;
    const int32_t required = saveAndLoad ? saveAndLoad->CuntVegetablesWin : 0;
    const int32_t timeLeft = timer ? timer->totalTime0 : 0;
    // `onceGameOver` decides between causes 3 and 4. The old `gameOverCheck` is passed in so that
    // it survives when no test matches.
    gameOverCheck = Cause(health, fuel, boxes, required, timeLeft, onceGameOver, gameOverCheck);
    startRoutine(panelRoutine());
}

// Holds the panel back until the truck has slowed to a speed of 10 or less, looking every 0.3 s,
// and only then hides the controls and brakes hard.
hh::Routine GameOver::panelRoutine() {
    while (cunterSpeed && cunterSpeed->speed > 10)
        co_await hh::wait(0.3);
    show(moveButtonHide, false);
    show(cunterspeedButtonHide, false);
    wheelDrag(carControll, 10);
    if (GameOverPanal) {
        // Causes 1 and 4 share one presentation, so a tank that runs dry after the resume is spent
        // no longer gets the fuel panel.
        if (gameOverCheck == 1 || gameOverCheck == 4) GameOverPanal->play("ExplosionPanalMenuAnim");
        if (gameOverCheck == 2) GameOverPanal->play("TimePanalMenuAnim");
        if (gameOverCheck == 3) GameOverPanal->play("fuelPanalMenuAnim");
    }
    // Next is offered only towards a level this truck has opened (never past a padlock).
    show(nextMissionButton, nextLevelOpen());
    // The offers that need a video are made only when one is ready to be shown: a button that
    // cannot show its video would do nothing for the player.
    const bool video = Network_ads && Network_ads->RewardedIsLoaded;
    // The extra-time button needs three things at once: a draw of 1, the once-per-run time offer
    // unused, and a video ready.
    if (gameOverCheck == 2)
        show(button_Add_Some_time, hh::Random::range(0, 1) == 1 && onceGameTime_Bool && video);
    if (gameOverCheck == 3) show(wathAdFuel, true);
    // The fuel buttons stay disabled for the first half second of the panel.
    co_await hh::wait(0.5);
    if (freeFuelButton) freeFuelButton->interactable = video;
    if (buyFuelButton) buyFuelButton->interactable = true;
    freeFuelBool = true;
}

// All checks come before the first write, so an early return leaves fuel and balance untouched.
// With a tank of 40 holding 4, at 2.5 a litre, 36 litres are bought for 90 coins.
void GameOver::BuyFuel() {
    if (!cunterSpeed || !carControll || !saveAndLoad) return;
    // A refill being counted down is paid once: a second press waits for it.
    if (refilling_) return;
    const float capacity = carControll->tankCarCapacity;
    // The negated form turns away NaN as well as zero and negative capacities.
    if (!(capacity > 0)) return;
    // The player pays for the litres the tank is missing, the whole-coin price the panel shows, and
    // keeps what is left in the tank; a refused purchase changes nothing.
    const float left = std::max(cunterSpeed->fuel, 0.0f);
    const float missing = capacity - left;
    if (!(missing > 0)) return;
    // Whole coins, as the panel shows them.
    const float price = std::trunc(missing * carControll->priceFor1LierFuel);
    // A balance equal to the price is enough. When it falls short, the free-fuel offer is opened
    // instead.
    if (price > saveAndLoad->Balance00) {
        show(wathAdFuel, true);
        return;
    }
    // Stores the clamped amount, so that adding exactly `missing` ends at the full capacity.
    cunterSpeed->fuel = left;
    emptySumLitrsForFuel = missing;
    totalPriceFuel = price;
    startRoutine(CunterSub_fullFuel());
    // A refill bought while the run is still going only fills the tank. The resume is started only
    // when the run is over and the fuel panel is showing.
    if (timer && timer->gameOver && panalGameOverFuel && panalGameOverFuel->activeInHierarchy())
        TryAgainGame0();
}

// Spreads the purchase over 18 steps of 0.05 s, about 0.9 s. For 36 litres and 90 coins each step
// moves 2 litres and 5 coins. The texts are written before their counters change, so they run from
// "+0L" and "-90$" to "+34L" and "-5$".
hh::Routine GameOver::CunterSub_fullFuel() {
    refilling_ = true;
    float litres = 0;
    float priceLeft = totalPriceFuel;
    const float litreStep = emptySumLitrsForFuel / 18;
    const float priceStep = totalPriceFuel / 18;
    double charged = 0;  // what the balance has actually fallen by
    float filled = 0;
    show(PriceAndLetrsBuytext, true);
    hh::AudioSource* fuelSound = carControll ? carControll->fuelSound : nullptr;
    hh::AudioSource* cunterSound = carControll ? carControll->cunterSound : nullptr;
    if (fuelSound) {
        fuelSound->setLoop(true);
        fuelSound->play();
    }
    if (cunterSound) cunterSound->play();
    if (BalanceAnim) BalanceAnim->setBool("subBalance", true);
    for (int k = 0; k < 18; ++k) {
        co_await hh::wait(0.05);
        write(tankIsFuelLitersText, "+" + std::to_string(static_cast<int64_t>(litres)) + "L");
        litres += litreStep;
        write(tankIsFuelPriceText, "-" + std::to_string(static_cast<int64_t>(priceLeft)) + "$");
        priceLeft -= priceStep;
        // The last step takes the rest of the price, so the sum charged is the price exactly.
        if (saveAndLoad) {
            const float before = saveAndLoad->Balance00;
            const double charge = k == 17 ? static_cast<double>(totalPriceFuel) - charged : priceStep;
            saveAndLoad->Balance00 = static_cast<float>(static_cast<double>(before) - charge);
            // Adds up the real fall of the balance, since a float rounds each subtraction. From
            // 1000000 with a price of 100, a step of 5.5556 lowers the balance by 5.5625; after 17
            // steps 94.5625 is gone, so the last step takes 5.4375.
            charged += static_cast<double>(before) - static_cast<double>(saveAndLoad->Balance00);
        }
        // The tank gets the same treatment: the last step adds whatever the first 17 left over, so
        // rounding in the step size does not build up.
        if (cunterSpeed) cunterSpeed->fuel += k == 17 ? emptySumLitrsForFuel - filled : litreStep;
        filled += litreStep;
    }
    if (fuelSound) fuelSound->stop();
    if (cunterSound) cunterSound->stop();
    if (BalanceAnim) BalanceAnim->setBool("subBalance", false);
    if (fuelSound) {
        fuelSound->setMute(true);
        fuelSound->setLoop(false);
    }
    show(PriceAndLetrsBuytext, false);
    // Released as soon as the coins are counted, so a new purchase need not wait for the muted
    // second that follows.
    refilling_ = false;
    co_await hh::wait(1);
    if (fuelSound) fuelSound->setMute(false);
}

void GameOver::wathAdFuel0() {
    show(wathAdFuel, false);
    ViewAd();
}

void GameOver::NoThanks() {
    show(wathAdFuel, false);
}

// The prize is named before the video is requested, so it is already in place when the reward is
// handled. With no video loaded nothing is shown.
void GameOver::ViewAd() {
    if (saveAndLoad) saveAndLoad->RewardedPrize = "FreeFuel";
    if (Network_ads && Network_ads->RewardedIsLoaded) Network_ads->Show_Rewarded_Ad();
    freeFuelBool = false;
}

void GameOver::FreeFuelAds() {
    startRoutine(freeFuelPaid());
}

// Grants nothing unless the store reports "WinFreeFuel" after 0.7 s. The refill and the resume
// then run side by side, the resume only if it has not been used.
hh::Routine GameOver::freeFuelPaid() {
    co_await hh::wait(0.7);
    if (!saveAndLoad || saveAndLoad->RewardedPrizeResult != "WinFreeFuel") co_return;
    co_await hh::wait(0.1);
    if (!cunterSpeed || !carControll) co_return;
    emptySumLitrsForFuel = carControll->tankCarCapacity - cunterSpeed->fuel;
    startRoutine(CunterSub_Free_Fuel());
    if (onceGameOver) TryAgainGame0();
}

// Uses the same 18-step count as the paid refill, but leaves the balance alone and shows "Free!!"
// in place of a falling price.
hh::Routine GameOver::CunterSub_Free_Fuel() {
    float litres = 0;
    const float capacity = carControll ? carControll->tankCarCapacity : 0;
    const float litreStep = capacity / 18;
    if (freeText) freeText->setEnabled(true);
    show(PriceAndLetrsBuytext, true);
    hh::AudioSource* fuelSound = carControll ? carControll->fuelSound : nullptr;
    hh::AudioSource* cunterSound = carControll ? carControll->cunterSound : nullptr;
    if (fuelSound) {
        fuelSound->setLoop(true);
        fuelSound->play();
    }
    if (cunterSound) cunterSound->play();
    if (BalanceAnim) BalanceAnim->setBool("freeBalance", true);
    for (int k = 0; k < 18; ++k) {
        co_await hh::wait(0.05);
        write(tankIsFuelPriceText, " <color=#57FF00>Free!!");
        write(tankIsFuelLitersText, "+" + std::to_string(static_cast<int64_t>(litres)) + "L");
        litres += litreStep;
        if (cunterSpeed) cunterSpeed->fuel += litreStep;
    }
    if (BalanceAnim) BalanceAnim->setBool("freeBalance", false);
    if (fuelSound) fuelSound->stop();
    if (cunterSound) cunterSound->stop();
    if (fuelSound) {
        fuelSound->setMute(true);
        fuelSound->setLoop(false);
    }
    if (freeText) freeText->setEnabled(false);
    show(PriceAndLetrsBuytext, false);
    co_await hh::wait(1);
    if (fuelSound) fuelSound->setMute(false);
}

void GameOver::Free_Time_Button() {
    if (saveAndLoad) saveAndLoad->RewardedPrize = "FreeTime";
    if (Network_ads && Network_ads->RewardedIsLoaded) Network_ads->Show_Rewarded_Ad();
}

void GameOver::Free_Time() {
    startRoutine(freeTimePaid());
}

hh::Routine GameOver::freeTimePaid() {
    // The minute is given once per run, however often the reward arrives.
    if (!onceGameTime_Bool) co_return;
    // Cleared before the wait, so a second reward arriving within the 0.7 s is turned away too.
    onceGameTime_Bool = false;
    if (timer) timer->totalTime0 += 60;
    co_await hh::wait(0.7);
    // Calls the routine directly instead of TryAgainGame0(), so taking the extra time does not use
    // up the fuel resume.
    startRoutine(TryAgainGame());
}

// Both the paid and the free refill resume through here. After the first use the flag stays false
// for the rest of the run, and the next dry tank becomes cause 4.
void GameOver::TryAgainGame0() {
    if (onceGameOver) startRoutine(TryAgainGame());
    onceGameOver = false;
}

// Undoes what Gameover0() and panelRoutine() did: sounds, hidden controls, wheel drag and timer
// flags. Anything added to those two that must not outlast the panel needs its counterpart here.
hh::Routine GameOver::TryAgainGame() {
    if (carControll) {
        if (carControll->WheelEatingitemSound) carControll->WheelEatingitemSound->setMute(false);
        if (carControll->faillingItemSound) carControll->faillingItemSound->setMute(false);
    }
    if (GameOverPanal) GameOverPanal->play("DefiultState00");
    // The controls come back after 1.7 s. A refill started together with the resume takes about
    // 0.9 s, so it has finished before the timer flags are cleared and the engine is started.
    co_await hh::wait(1.7);
    if (movebutton) {
        movebutton->GearBoxint = 0;
        movebutton->OnValueChingedGearBox();
    }
    show(moveButtonHide, true);
    show(cunterspeedButtonHide, true);
    if (tryAgainEffect && carControll && carControll->bodyCar) {
        tryAgainEffect->transform.setPosition(carControll->bodyCar->transform.position());
        show(tryAgainEffect, true);
    }
    wheelDrag(carControll, 0);
    if (carControll) {
        carControll->speedforward = carControll->speedforwardstorge;
        carControll->speedback = carControll->speedbackStorge;
    }
    if (timer) {
        if (timer->clockAnimSound) timer->clockAnimSound->setBool("clockSoundBool", true);
        timer->takingAway = false;
        timer->timeout = false;
        // This re-arms the failure watch. If health, fuel or cargo still fails its test, the next
        // physics step ends the run again.
        timer->gameOver = false;
        if (timer->clock) timer->clock->setEnabled(false);
        if (hh::Text* t = timer->timeText()) t->color = {1, 1, 1, 1};
    }
    if (movebutton) {
        movebutton->takeMissionBool = true;
        movebutton->CheckTakeMissionBool();
        if (movebutton->keyEngineOnOff) movebutton->keyEngineOnOff->setBool("starGameAnim", true);
    }
    if (cunterSpeed && cunterSpeed->fuelAnim) cunterSpeed->fuelAnim->setBool("fuelIsOut", false);
    if (carControll) carControll->speed = true;
    if (cunterSpeed) write(cunterSpeed->fuelLabel, hh::NumberFormat::percent(cunterSpeed->fuel / 10));
    if (movebutton) movebutton->EngineOn();
    if (carControll) {
        if (carControll->carMoveSound) carControll->carMoveSound->stop();
        if (carControll->rbBackWheel) carControll->rbBackWheel->addForce({0, 125}, hh::ForceMode::Impulse);
    }
}

void GameOver::showInterstitial() {
    // The way out waits (behind the interstitial, then 2 s): the loading overlay shows at once, so
    // the player sees the press was taken when the advertisement closes.
    if (saveAndLoad && saveAndLoad->loadingScript) saveAndLoad->loadingScript->ShowLoading();
    if (Network_ads && Network_ads->InterIsLoded) Network_ads->Show_Interstitial_Ad();
}

// Index 5 has its own loader call and the others go through the general one. Without a store or a
// loader nothing happens.
void GameOver::loadScene(int32_t buildIndex) {
    ::loadingScript* loader = saveAndLoad ? saveAndLoad->loadingScript : nullptr;
    if (!loader) return;
    if (buildIndex == 5)
        loader->LoadStageScene();
    else
        loader->lLoadLevelSpeed(buildIndex);
}

// Saves before asking for the new scene. With `quietFirst`, SoundBool is turned off 0.3 s before
// the save; of the buttons here only LevelMenu() asks for that.
hh::Routine GameOver::leaveAfter(int32_t buildIndex, bool quietFirst) {
    co_await hh::wait(2);
    if (quietFirst) {
        if (saveAndLoad) saveAndLoad->SoundBool = false;
        co_await hh::wait(0.3);
    }
    if (saveAndLoad) saveAndLoad->SavePlayer();
    loadScene(buildIndex);
}

void GameOver::RestartMission() {
    showInterstitial();
    startRoutine(leaveAfter(5, false));
}

void GameOver::GarageButton() {
    showInterstitial();
    startRoutine(leaveAfter(3, false));
}

void GameOver::LevelMenu() {
    showInterstitial();
    startRoutine(leaveAfter(4, true));
}

void GameOver::MainMenu() {
    showInterstitial();
    startRoutine(leaveAfter(1, false));
}

// Moves the selection on by one level: with level 4 selected and 5 open, the key for level 5 is
// stored. A locked next level returns before anything is saved or shown. Level 12 and an
// unrecognised selection keep the selection but still save and go on to scene 5.
void GameOver::NextMission() {
    if (!saveAndLoad) return;
    const std::string key = saveAndLoad->levelSelected.value_or("");
    const std::string name = LevelsEnvaroment::levelNameOf(key);
    hh::Log::write(name);
    const int level = LevelsEnvaroment::levelNumber(name);
    if (level >= 1 && level <= 11 && !nextLevelOpen()) {
        // A failed run does not open the next level: Next never leads past its padlock.
        show(nextMissionButton, false);
        hh::Log::write("Next level locked");
        return;
    }
    if (level >= 1 && level <= 11) {
        saveAndLoad->levelSelected = keys::levelKey(saveAndLoad->carNameSelect.value_or(""), level + 1);
        hh::Log::write(*saveAndLoad->levelSelected);
    } else if (level == 12) {
        show(nextMissionButton, false);
        hh::Log::write("Bravoo!!");
    } else {
        hh::Log::write("No level Select");
    }
    // Saved here, after the selection has changed, because nextMissionLoad() only waits and loads.
    saveAndLoad->SavePlayer();
    showInterstitial();
    startRoutine(nextMissionLoad());
}

// Levels 1 to 11 can have an open successor; level 12, an unknown selection or a missing store
// gives false. For level 3 it looks in the truck's completed list for the unlock key or the level
// key of level 4.
bool GameOver::nextLevelOpen() const {
    if (!saveAndLoad) return false;
    const std::string key = saveAndLoad->levelSelected.value_or("");
    const int level = LevelsEnvaroment::levelNumber(LevelsEnvaroment::levelNameOf(key));
    if (level < 1 || level > 11) return false;
    const std::string truck = saveAndLoad->carNameSelect.value_or("");
    // Open when its unlock key is stored, or when the truck has finished it already.
    return listContains(saveAndLoad->storgeLevelComplate, keys::unlockKey(truck, level + 1)) ||
           listContains(saveAndLoad->storgeLevelComplate, keys::levelKey(truck, level + 1));
}

hh::Routine GameOver::nextMissionLoad() {
    co_await hh::wait(2);
    loadScene(5);
}

void GameOver::inspect(hh::Inspector& in) {
    in.field("flagePositon_x", flagePositon_x);
    in.field("gameOverCheck", gameOverCheck);
    in.field("onceGameOver", onceGameOver);
    in.field("onceGameTime_Bool", onceGameTime_Bool);
    in.field("freeFuelBool", freeFuelBool);
}
