// A sound asset: 16-bit PCM samples, mono or stereo (interleaved), at a sample rate. Clips are
// immutable once made and shared by the voices that play them; identity (the pointer) is what the
// game compares when it asks whether a voice "holds this clip".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ew {

class AudioClip {
public:
    // channels is 1 or 2, frequency > 0, samples.size() a multiple of channels; otherwise throws
    // std::invalid_argument (a clip is made by code, so a bad one is a programming error).
    AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames per channel.
    int samples() const { return static_cast<int>(data_.size()) / channels_; }
    // Seconds.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
    const std::vector<std::int16_t>& data() const { return data_; }
    // Unique for the life of the process; backends key their uploaded buffers by it.
    std::uint64_t id() const { return id_; }

private:
    std::string name_;
    int channels_;
    int frequency_;
    std::vector<std::int16_t> data_;
    std::uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace ew
