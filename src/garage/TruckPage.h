// Where the player is in the truck strip: "3 / 10" under the card, and the paging arrow hidden at an
// end of the strip (no previous arrow on the first truck, no next arrow on the last), so no arrow is
// shown that does nothing. It follows the strip's page as the truck selection screen moves it.
#pragma once

#include "platform/Component.h"

namespace hh {
class GameObject;
class Text;
}  // namespace hh
class SelectCarScript1;

class TruckPage : public hh::Component {
public:
    void inspect(hh::Inspector& in) override;
    SelectCarScript1* screen = nullptr;
    hh::GameObject* previous = nullptr;
    hh::GameObject* next = nullptr;
    hh::Text* pageText = nullptr;
    static constexpr int kTrucks = 10;

    void onStart() override;
    void onFrame() override;

private:
    void show();
    int shown_ = -1;
};
