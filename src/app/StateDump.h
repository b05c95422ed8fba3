// JSON dumps of the running game (--dump) and frame statistics (--stats).
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace ew {
class Engine;
}

namespace ew::app {

std::string DumpEngineState(Engine& engine);

class FrameStats {
public:
    void BeginFrame() { start_ = std::chrono::steady_clock::now(); }
    void EndFrame();
    std::string ToJson() const;
    const std::vector<double>& frameMillis() const { return millis_; }

private:
    std::chrono::steady_clock::time_point start_;
    std::vector<double> millis_;
};

}  // namespace ew::app
