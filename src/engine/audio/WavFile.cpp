/*
 * Writes a 44-byte header and then the samples, low byte first whatever the machine's byte order.
 */
#include "engine/audio/WavFile.h"

#include <cstdint>
#include <fstream>

namespace ew {
namespace {

void Put32(std::ofstream& out, std::uint32_t v) {
    char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    out.write(b, 4);
}

void Put16(std::ofstream& out, std::uint16_t v) {
    char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
    out.write(b, 2);
}

}  // namespace

bool WriteWav(const AudioClip& clip, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const auto channels = static_cast<std::uint16_t>(clip.channels());
    const auto rate = static_cast<std::uint32_t>(clip.frequency());
    const auto dataBytes = static_cast<std::uint32_t>(clip.data().size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 header bytes follow it, then the samples.
    // For 1000 mono samples dataBytes is 2000 and this is 2036.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second: at 44100 Hz stereo, 44100 * 2 * 2 = 176400.
    Put32(out, rate * channels * 2);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (std::int16_t s : clip.data()) Put16(out, static_cast<std::uint16_t>(s));
    return static_cast<bool>(out);
}

}  // namespace ew
