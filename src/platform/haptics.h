#pragma once
// Vibration of a handheld device.

namespace velloran {

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void vibrate(int milliseconds) = 0;
};

// For machines without a vibration motor: does nothing.
class NoHaptics final : public Haptics {
public:
    void vibrate(int) override {}
};

}  // namespace velloran
