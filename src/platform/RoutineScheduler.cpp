#include "platform/RoutineScheduler.h"

#include <algorithm>
#include <functional>

#include "platform/Component.h"
#include "platform/Log.h"

namespace hh {
namespace {
// Waits compare game time with this tolerance, so summed frame steps that land a hair short of the
// due time still count as reaching it.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

void Routine::promise_type::unhandled_exception() {
    Log::write("A routine stopped on an exception");
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineScheduler* s = parent.promise().scheduler;
    if (!s) {
        child.destroy();
        return false;
    }
    return s->startChild(parent.promise().slot, child);
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    if (RoutineScheduler* s = h.promise().scheduler) s->suspend(h.promise().slot, kind, seconds);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : slots_)
        if (s.busy && s.handle) s.handle.destroy();
}

RoutineId RoutineScheduler::allocate(Component* owner, Routine::Handle h, RoutineId parent) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.handle = h;
    s.owner = owner;
    s.parent = parent;
    s.busy = true;
    s.running = false;
    s.cancelled = false;
    h.promise().scheduler = this;
    h.promise().slot = index;
    ++live_;
    RoutineId id = idOf(index);
    if (owner) {
        auto& list = owner->engineState(EngineKey{}).routines;
        // Forget routines that have ended, so a component that starts many short ones stays small.
        if (list.size() >= 16) std::erase_if(list, [this](RoutineId r) { return !running(r); });
        list.push_back(id);
    }
    return id;
}

RoutineId RoutineScheduler::start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    RoutineId id = allocate(owner, h, {});
    resume(id);
    return running(id) ? id : RoutineId{};
}

bool RoutineScheduler::startChild(uint32_t parentSlot, Routine::Handle child) {
    Component* owner = slots_[parentSlot].owner;
    RoutineId id = allocate(owner, child, idOf(parentSlot));
    resume(id);
    // The parent waits only if the child is still going (it resumes the parent when it ends).
    return running(id);
}

bool RoutineScheduler::running(RoutineId id) const {
    return id.generation != 0 && id.slot < slots_.size() && slots_[id.slot].busy &&
           slots_[id.slot].generation == id.generation && !slots_[id.slot].cancelled;
}

void RoutineScheduler::stop(RoutineId id) {
    if (!running(id)) return;
    Slot& s = slots_[id.slot];
    if (s.running) {
        s.cancelled = true;  // destroyed once its resumption returns
        return;
    }
    release(id.slot);
}

void RoutineScheduler::release(uint32_t index) {
    Slot& s = slots_[index];
    if (s.handle) s.handle.destroy();
    s.handle = {};
    s.busy = false;
    s.running = false;
    s.cancelled = false;
    s.owner = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    free_.push_back(index);
    --live_;
}

void RoutineScheduler::resume(RoutineId id) {
    if (!running(id)) return;
    uint32_t index = id.slot;
    Routine::Handle h = slots_[index].handle;
    slots_[index].running = true;
    h.resume();
    // The slot vector may have grown during the resumption: index again.
    Slot& s = slots_[index];
    s.running = false;
    if (s.cancelled) {
        release(index);
        return;
    }
    if (h.done()) {
        RoutineId parent = s.parent;
        release(index);
        // A parent still inside its own resumption (its child ended before suspending once) goes on
        // by itself when the await returns; resuming it here would run it twice.
        if (running(parent) && !slots_[parent.slot].running) resume(parent);
    }
}

void RoutineScheduler::suspend(uint32_t slot, WaitKind kind, double seconds) {
    RoutineId id = idOf(slot);
    switch (kind) {
        case WaitKind::GameTime:
            if (seconds <= kTimeTolerance) {
                nextFrame_.push_back({id, clock_.frameCount});
            } else {
                gameTimers_.push_back({clock_.gameTime + seconds, clock_.frameCount, id});
                std::push_heap(gameTimers_.begin(), gameTimers_.end(), std::greater<>());
            }
            break;
        case WaitKind::RealTime:
            realTimers_.push_back({clock_.unscaledTime + seconds, clock_.frameCount, id});
            std::push_heap(realTimers_.begin(), realTimers_.end(), std::greater<>());
            break;
        case WaitKind::NextFrame:
            nextFrame_.push_back({id, clock_.frameCount});
            break;
        case WaitKind::FixedStep:
            fixedStep_.push_back(id);
            break;
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back(id);
            break;
        case WaitKind::Child:
            break;
    }
}

void RoutineScheduler::resumeList(std::vector<RoutineId>& list, std::vector<RoutineId>& scratch) {
    if (list.empty()) return;
    // Routines that suspend again while the list is being worked go to the fresh list, for later.
    scratch.clear();
    scratch.swap(list);
    for (RoutineId id : scratch)
        resume(id);
    scratch.clear();
}

void RoutineScheduler::resumeHeap(std::vector<Timed>& heap, double now) {
    while (!heap.empty()) {
        const Timed& top = heap.front();
        if (top.due > now + kTimeTolerance) break;
        if (top.afterFrame >= clock_.frameCount) {
            // Due already in the frame that suspended it (a wait shorter than the tolerance): next
            // frame. Only waits of at most the tolerance can get here, and those went to nextFrame.
            break;
        }
        RoutineId id = top.id;
        std::pop_heap(heap.begin(), heap.end(), std::greater<>());
        heap.pop_back();
        resume(id);
    }
}

void RoutineScheduler::resumeFixedStep() {
    resumeList(fixedStep_, scratch_);
}

void RoutineScheduler::resumeNextFrame() {
    if (nextFrame_.empty()) return;
    // Those that suspended earlier in this very frame (in a start, a step or a frame hook) wait for
    // the next one; those that suspend again while the list is worked go to the fresh list.
    std::vector<Waiting>& work = nextFrameScratch_;
    work.clear();
    work.swap(nextFrame_);
    for (const Waiting& w : work) {
        if (w.frame >= clock_.frameCount)
            nextFrame_.push_back(w);
        else
            resume(w.id);
    }
    work.clear();
}

void RoutineScheduler::resumeDueWaits() {
    resumeHeap(gameTimers_, clock_.gameTime);
    resumeHeap(realTimers_, clock_.unscaledTime);
}

void RoutineScheduler::resumeEndOfFrame() {
    resumeList(endOfFrame_, scratch_);
}

}  // namespace hh
