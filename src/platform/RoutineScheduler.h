// Keeps the suspended routines of one engine and resumes them at their moment in the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Routine.h"
#include "platform/Time.h"

namespace hh {

class Component;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine over for `owner` and runs it up to its first suspension.
    RoutineId start(Component* owner, Routine routine);
    // Ends a routine: its frame is destroyed (after its current resumption, if it is running).
    void stop(RoutineId id);
    bool running(RoutineId id) const;
    size_t liveCount() const { return live_; }

    // Frame loop steps.
    void resumeFixedStep();
    void resumeNextFrame();
    void resumeDueWaits();
    void resumeEndOfFrame();

    // For the awaiters.
    void suspend(uint32_t slot, WaitKind kind, double seconds);
    bool startChild(uint32_t parentSlot, Routine::Handle child);

private:
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        uint32_t generation = 1;
        RoutineId parent;
        bool busy = false;       // holds a routine
        bool running = false;    // inside resume()
        bool cancelled = false;  // stop() asked while running
    };
    struct Timed {
        double due;
        uint64_t afterFrame;  // resume only in a later frame than this
        RoutineId id;
        bool operator>(const Timed& o) const { return due > o.due; }
    };

    struct Waiting {
        RoutineId id;
        uint64_t frame;  // the frame it suspended in; it resumes in a later one
    };

    RoutineId allocate(Component* owner, Routine::Handle h, RoutineId parent);
    void resume(RoutineId id);
    void release(uint32_t slot);
    void resumeList(std::vector<RoutineId>& list, std::vector<RoutineId>& scratch);
    void resumeHeap(std::vector<Timed>& heap, double now);
    RoutineId idOf(uint32_t slot) const { return {slot, slots_[slot].generation}; }

    const Clock& clock_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
    std::vector<RoutineId> fixedStep_, endOfFrame_, scratch_;
    std::vector<Waiting> nextFrame_, nextFrameScratch_;
    std::vector<Timed> gameTimers_, realTimers_;
};

}  // namespace hh
