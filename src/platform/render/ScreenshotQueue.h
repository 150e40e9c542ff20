// Screenshots asked for during a frame, taken once the frame is drawn (a screenshot shows the frame
// it was asked in, with everything that frame changed).
#pragma once

#include <string>
#include <vector>

namespace hh {

class ScreenshotQueue {
public:
    void add(std::string path, int scale) { pending_.push_back({std::move(path), scale}); }
    bool empty() const { return pending_.empty(); }
    // Hands each waiting screenshot to `take(path, scale)`, in the order asked. A screenshot asked
    // for meanwhile waits for the next frame.
    template <class Take>
    void takeAll(const Take& take) {
        taking_.clear();
        taking_.swap(pending_);
        for (const Pending& p : taking_)
            take(p.path, p.scale);
        taking_.clear();
    }

private:
    struct Pending {
        std::string path;
        int scale = 1;
    };
    std::vector<Pending> pending_, taking_;
};

}  // namespace hh
