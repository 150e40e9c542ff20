// Inspectable fields: a component lists the fields that scenarios may read (`expect field`) and the
// references that a copy of its object tree re-points. A component declares them in one place:
//
//     void CarLamp::inspect(Inspector& in) {
//         in.field("fuel", fuel);
//         in.field("carName", carName);
//         in.ref("body", body);  // a GameObject* or a pointer to a component
//     }
//
// Numbers are shown in the invariant general form (NumberFormat::general), bools as true/false,
// strings as they are, an empty optional string as null, lists as JSON arrays.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace hh {

class GameObject;

class Inspector {
public:
    virtual ~Inspector() = default;

    virtual void field(std::string_view name, float& value) = 0;
    virtual void field(std::string_view name, double& value) = 0;
    virtual void field(std::string_view name, int& value) = 0;
    virtual void field(std::string_view name, bool& value) = 0;
    virtual void field(std::string_view name, std::string& value) = 0;
    virtual void field(std::string_view name, std::optional<std::string>& value) = 0;
    virtual void field(std::string_view name, std::vector<float>& value) = 0;
    virtual void field(std::string_view name, std::vector<std::string>& value) = 0;

    // A non-owning reference to another object or component. Not shown to scenarios; a copy of the
    // tree re-points it at the copied target when the target is inside the copied tree.
    virtual void ref(std::string_view name, GameObject*& target) {
        (void)name;
        (void)target;
    }
    template <class T>
    requires std::derived_from<T, Component>
    void ref(std::string_view name, T*& target) {
        Component* c = target;
        if (refComponent(name, c)) target = dynamic_cast<T*>(c);
    }

protected:
    // Returns true when it changed `target`.
    virtual bool refComponent(std::string_view name, Component*& target) {
        (void)name;
        (void)target;
        return false;
    }
};

// Reads one inspectable field of a component as text, as scenarios show it.
class FieldReader {
public:
    // The field's text, or nothing when the component declares no field of that name.
    static std::optional<std::string> read(Component& component, std::string_view field);
    // Whether `expected` (a scenario's word) matches the field: numbers compare by value at the
    // field's precision ("40" matches 40.0f), everything else by its text.
    static std::optional<bool> matches(Component& component, std::string_view field,
                                       const std::string& expected, std::string& found);
    // The names of the fields the component declares, in order.
    static std::vector<std::string> names(Component& component);
};

}  // namespace hh
