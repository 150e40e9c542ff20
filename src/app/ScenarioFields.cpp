// `expect field NAME COMPONENT.FIELD VALUE`: an inspectable field of a component on the object NAME
// (found even when hidden) equals VALUE: `expect field Cars CarControlls.engineon true`,
// `expect field cunterSpeed01 CunterSpeed.fuel 40`, `expect field Cars CarControlls.carName "car01"`.
// Numbers compare by value at the field's own precision; texts, bools and lists by their text.
// `AudioSource[1].pitch` reads the second audio source of the object.
#include "app/ScenarioRunner.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/NumberFormat.h"

namespace hh {
namespace {

std::string quote(const std::string& s) {
    return "\"" + s + "\"";
}

std::string expectField(Engine&, ScenarioCommand::Args words) {
    const std::string& name = words[0];
    const std::string& path = words[1];
    const std::string& want = words[2];
    size_t dot = path.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == path.size())
        return "COMPONENT.FIELD, found " + quote(path);
    std::string type = path.substr(0, dot);
    std::string fieldName = path.substr(dot + 1);
    // COMPONENT[i] picks the i-th component of that type on the object (from 0).
    size_t index = 0;
    if (size_t open = type.find('['); open != std::string::npos) {
        std::string digits = type.substr(open + 1, type.size() - open - 2);
        std::optional<int32_t> i = NumberFormat::parseInt(digits);
        if (type.back() != ']' || digits.empty() || !i || *i < 0)
            return "COMPONENT[i].FIELD, found " + quote(path);
        index = static_cast<size_t>(*i);
        type.resize(open);
    }
    GameObject* o = GameObject::find(name, FindInactive::yes);
    if (!o) return "object " + quote(name) + " in the loaded scenes, not found";
    Component* component = nullptr;
    size_t seen = 0;
    for (const auto& c : o->components())
        if (c->typeName() == type && seen++ == index) {
            component = c.get();
            break;
        }
    if (!component) {
        if (index > 0)
            return std::to_string(index + 1) + " of " + type + " on " + quote(name) + ", it has " +
                   std::to_string(seen);
        return "a " + type + " on " + quote(name) + ", it has none";
    }
    std::string found;
    std::optional<bool> same = FieldReader::matches(*component, fieldName, want, found);
    if (!same) return "a field " + quote(fieldName) + " on " + type + ", it declares none";
    if (*same) return {};
    return name + " " + path + " = " + want + ", found " + found;
}

ScenarioRunner::CommandRegistration registration({"expect field", "expect field NAME COMPONENT.FIELD VALUE",
                                                  "an inspectable field of a game component on NAME",
                                                  ScenarioArity::exactly(3), true, expectField});

}  // namespace
}  // namespace hh
