// JSON dumps of the running game (--dump) and frame statistics (--stats).
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace ew {
class Engine;
}

namespace ew::app {

struct WorldScene;

std::string DumpEngineState(Engine& engine);
// The engine state plus the world: loaded chunks (origin, maxHeight, non-empty cells, vertex
// counts of the four meshes) in origin order, and the loading overlay's state.
std::string DumpGameState(Engine& engine, const WorldScene& world);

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
