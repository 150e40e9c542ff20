// The twelve colour icons of the garage's paint panel, each in its paint colour.
#pragma once

#include <vector>

#include "platform/Component.h"

namespace hh {
class Image;
}
class SAVEandLOAD;

class IconColor_Garage2 : public hh::Component {
public:
    // Set by the scene author.
    SAVEandLOAD* saveAndLoad = nullptr;
    std::vector<hh::Image*> IconColor = std::vector<hh::Image*>(12, nullptr);

    void onStart() override;
};
