/*
 * Builds a clip from raw samples, checking them once so later readers can rely on their shape.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <stdexcept>

namespace ew {
namespace {
std::atomic<std::uint64_t> g_nextClipId{1};
}

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), data_(std::move(samples)),
      id_(g_nextClipId++) {
    // This check must precede the modulo below, where zero channels would divide by zero.
    if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("AudioClip: channels must be 1 or 2");
    if (frequency_ <= 0) throw std::invalid_argument("AudioClip: frequency must be positive");
    if (data_.size() % static_cast<std::size_t>(channels_) != 0) {
        throw std::invalid_argument("AudioClip: sample count is not a multiple of the channel count");
    }
}

}  // namespace ew
