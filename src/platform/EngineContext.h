// What one engine owns beside its scenes: the lists of enabled components (sprites, cameras,
// selectables, ...), input, random numbers, the log and the settings in use. The static accessors
// (Input, Random, Log, the enabled lists, the services' settings) read the current engine's context.
// While no engine runs they read the standalone context, which holds what the command line sets
// before the first engine is made (see EngineSettings::launch()).
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/EngineSettings.h"

namespace hh {

class Engine;

class EngineContext {
public:
    explicit EngineContext(const EngineSettings& settings);
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // The current engine's context, or the standalone one when no engine is current.
    static EngineContext& current();
    static EngineContext& standalone();

    // The services' settings and the log's echo, as the engine was configured or later changed.
    EngineSettings settings;

    // The game's random numbers: the generator and where it stands.
    std::mt19937_64 generator;
    RandomState random;

    // The debug log's lines. Written from any thread, so behind the mutex.
    std::mutex logMutex;
    std::vector<std::string> logLines;

    // A piece of state owned by the file that defines T (input, the canvases' order, the screenshot
    // handler), made on first use. The slot is an index fixed once per type: no lookup by name.
    template <class T>
    T& get() {
        static const size_t slot = nextSlot();
        if (slot >= slots_.size()) slots_.resize(slot + 1);
        std::unique_ptr<Piece>& p = slots_[slot];
        if (!p) p = std::make_unique<Holder<T>>();
        return static_cast<Holder<T>*>(p.get())->value;
    }

    // The enabled components of type T, in the order they were enabled (see EnabledList.h).
    template <class T>
    std::vector<T*>& enabled() {
        return get<Enabled<T>>().items;
    }

private:
    friend class Engine;
    struct Piece {
        virtual ~Piece() = default;
    };
    template <class T>
    struct Holder final : Piece {
        T value{};
    };
    template <class T>
    struct Enabled {
        std::vector<T*> items;
    };
    static size_t nextSlot();
    // Set by the engine as engines become current (null: the standalone context).
    static void setCurrent(EngineContext* context);

    std::vector<std::unique_ptr<Piece>> slots_;
};

}  // namespace hh
