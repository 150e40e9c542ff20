/*
 * Shows the rating panel on chosen opening counts and stores a final answer. onCreate() hides the
 * panel and binds the buttons, so it has to run before init() shows it; the three answers end in
 * close().
 */
#include "platform/services/RatePrompt.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/ui/Button.h"

namespace hh {

void RatePrompt::onCreate() {
    if (panel) panel->setActive(false);
    if (rateButton) rateButton->onClick.addListener([this] { rate(); });
    if (laterButton) laterButton->onClick.addListener([this] { later(); });
    if (neverButton) neverButton->onClick.addListener([this] { never(); });
}

void RatePrompt::init(int openCount) {
    asking_ = false;
    // A stored answer outranks the count. With counts 3, 8 and 20, opening 8 asks and opening 9
    // does not.
    if (Settings::getInt(kDoneKey, 0) != 0) return;
    if (std::find(askOnCounts.begin(), askOnCounts.end(), openCount) == askOnCounts.end()) return;
    asking_ = true;
    Log::write("Rate prompt on opening " + std::to_string(openCount));
    if (panel) panel->setActive(true);
}

void RatePrompt::rate() {
    // openUrl refuses anything but a plain http or https link.
    if (!rateUrl.empty()) Application::openUrl(rateUrl);
    Settings::setInt(kDoneKey, 1);
    close();
}

// Stores nothing, so the next listed count asks again.
void RatePrompt::later() {
    close();
}

void RatePrompt::never() {
    Settings::setInt(kDoneKey, 1);
    close();
}

void RatePrompt::close() {
    asking_ = false;
    if (panel) panel->setActive(false);
}

}  // namespace hh
