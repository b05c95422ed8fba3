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
    // the streaming centre in headless runs, and its velocity over the ground (x, z per second)
    float centre[3] = {0, 20, 0};
    float centreVelocity[2] = {0, 0};
    std::string quality = "high";  // low, medium, high
    bool qualityGiven = false;     // --quality was on the command line: it becomes the stored level
    float chunkDistanceDivider = 1;  // 3, 2, 1 by quality
    // windowed runs
    std::string screenshotFile;  // PNG of the last drawn frame
    std::string atlasFile;       // write the block atlas as PNG and exit
    std::string gallery;         // show a gallery of art instead of the game (--gallery)
    bool spectator = false;      // free-flying camera
    bool play = false;           // skip the start screen
    std::string scriptFile;      // timed input (--script)
    bool touch = false;          // on-screen touch controls (--touch)
    int width = 1280;
    int height = 720;
    // playing together
    bool host = false;                  // --host [PORT]: serve the world this game plays
    std::string joinAddress;            // --join HOST[:PORT]: play a server's world (empty: not joining)
    std::uint16_t port = 47800;         // of --host and --join (netplay::kDefaultPort)
    std::string playerName = "Player";  // --name: how the others see this player
    int maxPlayers = 8;                 // players a host or server admits besides its own
};

struct ParseResult {
    Options options;
    std::string error;  // empty when parsing succeeded
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace ew::app
