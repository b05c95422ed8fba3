// Counts one peer's messages in windows of one second of the engine's unscaled clock (the clock
// tests drive frame by frame), so a flood is recognised the same way however fast the machine.
#pragma once

#include <cstdint>

namespace ew::net {

class FloodGate {
public:
    // False once more than `limit` messages arrived within the current window.
    bool Admit(double now, std::uint32_t limit) {
        if (now - windowStart_ >= 1.0 || now < windowStart_) {
            windowStart_ = now;
            count_ = 0;
        }
        return ++count_ <= limit;
    }

private:
    double windowStart_ = -1e300;
    std::uint32_t count_ = 0;
};

}  // namespace ew::net
