// A list of listeners that a UI control calls: a button's click, a toggle's or slider's new value.
#pragma once

#include <functional>
#include <vector>

namespace hh {

template <class... Args>
class UiEvent {
public:
    void addListener(std::function<void(Args...)> listener) { listeners_.push_back(std::move(listener)); }
    // Calls every listener in the order they were added. A listener may add more; they run next time.
    void invoke(Args... args) {
        size_t n = listeners_.size();
        for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
            auto f = listeners_[i];
            f(args...);
        }
    }

private:
    std::vector<std::function<void(Args...)>> listeners_;
};

}  // namespace hh
