// A UI text. Its value keeps any <color=#RRGGBB> tags; only drawing interprets them.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace hh {

class Text : public Component {
public:
    std::string text;
    Color color = Color::white();
};

}  // namespace hh
