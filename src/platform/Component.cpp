/*
 * Keeps a component's enabled flag and passes the rest to the current engine: switching to its
 * live list, routines to its scheduler. Copying takes two passes, clone() first, then
 * remapReferences() once the whole tree exists.
 */
#include "platform/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/Prefab.h"

namespace hh {

Component::~Component() = default;

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, so free() must release it.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // "hh::CarControlls" is "CarControlls"; template arguments (none in game code) are kept whole.
    size_t cut = name.rfind("::", name.find('<'));
    // For "hh::A<hh::B>" the search starts at '<', cut is 2 and "A<hh::B>" remains.
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before creation only the flag changes; Engine::componentAttached() reads it after
    // onCreate().
    if (!engineState_.created || !gameObject || !gameObject->activeInHierarchy()) return;
    if (enabled)
        Engine::current().enableComponent(this);
    else
        Engine::current().disableComponent(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject && gameObject->activeInHierarchy() && !engineState_.destroyed;
}

std::unique_ptr<Component> Component::clone() const {
    return engineState_.copier ? engineState_.copier(*this) : nullptr;
}

void Component::remapReferences(const CopyMap& map) {
    map.remapInspected(*this);
}

RoutineId Component::startRoutine(Routine routine) {
    // Teardown has already stopped this component's routines, so a later one would outlive it.
    if (engineState_.destroyed) return {};
    return Engine::current().routines().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
    Engine::current().routines().stop(id);
}

void Component::stopAllRoutines() {
    if (engineState_.routines.empty() || !Engine::hasCurrent()) return;
    // The ids are moved out first, so stop() can change the member list without disturbing the
    // loop.
    auto ids = std::move(engineState_.routines);
    engineState_.routines.clear();
    auto& scheduler = Engine::current().routines();
    for (RoutineId id : ids)
        scheduler.stop(id);
}

}  // namespace hh
