// JSON dumps of the running game (--dump) and frame statistics (--stats).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace ew {
class Engine;
}

namespace ew::app {

struct WorldScene;

std::string DumpEngineState(Engine& engine);
// The engine state plus the world: loaded chunks (origin, maxHeight, non-empty cells, vertex
// counts of the four meshes) in origin order, the loading overlay's state, and the creatures in
// the creature manager's order (kind, name, position, happiness, whether ridden).
std::string DumpGameState(Engine& engine, const WorldScene& world);

// Frame times of a run, for --stats: the count, total and maximum, and the percentiles from a
// histogram of fixed size (buckets 1/16 of an octave wide, from 1 microsecond to over a minute,
// so a percentile is within about 2 % of the exact one), so that a run of any length keeps the
// same few kilobytes.
class FrameStats {
public:
    static constexpr double kSmallestMs = 0.001;
    static constexpr int kBucketsPerOctave = 16;
    static constexpr int kBuckets = 27 * kBucketsPerOctave;  // up to 0.001 ms * 2^27, about 134 s

    void BeginFrame() { start_ = std::chrono::steady_clock::now(); }
    void EndFrame();
    // Counts one frame of `millis` milliseconds.
    void Add(double millis);
    std::string ToJson() const;

    std::uint64_t frames() const { return frames_; }
    double totalMs() const { return totalMs_; }
    double maxMs() const { return maxMs_; }
    // The frame time below which the share `p` (0 to 1) of the frames lie, from the histogram.
    double Percentile(double p) const;

private:
    std::chrono::steady_clock::time_point start_;
    std::array<std::uint32_t, kBuckets> buckets_{};
    std::uint64_t frames_ = 0;
    double totalMs_ = 0;
    double minMs_ = 0;
    double maxMs_ = 0;
};

}  // namespace ew::app
