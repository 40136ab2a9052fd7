#pragma once
// Work deferred to the end of the current frame.

#include <functional>
#include <vector>

namespace velloran {

class DeferredCalls {
public:
    void call(std::function<void()> work) { pending_.push_back(std::move(work)); }

    // Runs what was deferred so far; work deferred while running waits for the next frame.
    void run() {
        std::vector<std::function<void()>> now;
        now.swap(pending_);
        for (auto& work : now) {
            work();
        }
    }

    bool empty() const { return pending_.empty(); }

private:
    std::vector<std::function<void()>> pending_;
};

}  // namespace velloran
