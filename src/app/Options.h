// Command-line options of the emberwild executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ew::app {

struct Options {
    bool headless = false;
    bool help = false;
    std::int64_t frames = -1;  // -1: run until quit
    float dt = 1.0f / 60.0f;
    std::optional<std::uint32_t> seed;
    std::string dataDir;   // empty: the XDG data folder
    std::string dumpFile;  // JSON state at the end
    std::string statsFile; // frame times and counters
    std::string worldName = "world2";
};

struct ParseResult {
    Options options;
    std::string error;  // empty when parsing succeeded
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace ew::app
