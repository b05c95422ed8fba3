/*
 * Turns the game's argument list into an options record, or into a message about what is wrong
 * with it. Flags and the optional port of --host are handled in the reading loop itself; options
 * with a value go through a table of handlers, each of which checks its text, stores the result
 * and returns an error text or an empty one. A bad argument ends the reading at once, while
 * forbidden combinations are tested after the loop, so they are found in either order. Callers
 * must look at the error first, because the record can be half filled when there is one.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>

#include "netplay/PlayerName.h"
#include "world/WorldName.h"

namespace ew::app {
namespace {

// The whole text must be the number: from_chars stops at the first foreign character, so "12x"
// ends early and fails, as do empty text, a leading space and a leading '+'. A value beyond 64
// bits gives an error code. Use out only when the result is true, since "12x" still stores 12.
bool ParseInt64(const std::string& text, std::int64_t& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Follows the whole-text rule of ParseInt64. from_chars also accepts "inf" and "nan", which
// isfinite turns away, so callers need to test ranges only.
bool ParseFloat(const std::string& text, float& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

// "a,b,c" with exactly `count` finite numbers.
bool ParseFloatList(const std::string& text, float* out, std::size_t count) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t end = text.find(',', start);
        // The comma must be missing at the last number and nowhere before it. With count 3, "1,2"
        // runs out of commas at i = 1 and "1,2,3,4" still has one at i = 2, so both fail.
        if ((end == std::string::npos) != (i + 1 == count)) return false;
        if (!ParseFloat(text.substr(start, end == std::string::npos ? std::string::npos : end - start), out[i])) {
            return false;
        }
        // After the last number end is npos and this wraps round to 0, but the loop ends there and
        // start is not read again.
        start = end + 1;
    }
    return true;
}

// n is read only after ParseInt64 has succeeded, because || stops at the first true operand. On
// failure out keeps its old value.
bool ParsePort(const std::string& text, std::uint16_t& out) {
    std::int64_t n;
    if (!ParseInt64(text, n) || n < 1 || n > 65535) return false;
    out = static_cast<std::uint16_t>(n);
    return true;
}

}  // namespace

// The defaults and limits here are plain text, so a change to one of them in the code has to be
// repeated in this list by hand.
std::string UsageText() {
    return "Usage: emberwild [options]\n"
           "  --headless          run without a window or audio device\n"
           "  --frames N          stop after N frames (headless: 600, or with --script at its quit)\n"
           "  --dt S              game seconds per frame in headless runs (default 1/60, up to 10)\n"
           "  --seed N            seed the random generator (reproducible runs)\n"
           "  --data-dir DIR      keep saves and settings in DIR instead of the data folder\n"
           "  --world NAME        world to play (letters, digits, '-' and '_'; default world2)\n"
           "  --centre X,Y,Z      where chunk streaming starts (default 0,20,0)\n"
           "  --centre-velocity VX,VZ  move the spectator's streaming centre over the ground (units/s)\n"
           "  --quality Q         low, medium or high: view and streaming distance, kept as the setting\n"
           "  --dump FILE         write the game state as JSON at the end\n"
           "  --stats FILE        write frame times and counters as JSON at the end\n"
           "  --screenshot FILE   write a PNG of the last drawn frame (windowed runs only)\n"
           "  --spectator         the world without a player: a free camera in a window (WASD, mouse,\n"
           "                      space/shift), a centre moved by --centre-velocity when headless\n"
           "  --script FILE       play timed input from FILE (format in README.md, \"Scripted input\")\n"
           "  --play              start playing at once, without the start screen\n"
           "  --touch             show the on-screen touch controls\n"
           "  --width W --height H  window size in pixels (default 1280 x 720)\n"
           "  --atlas FILE        write the block texture atlas as PNG and exit\n"
           "  --gallery NAME      show creatures, states, egg, effects or icons instead of the game\n"
           "  --host [PORT]       serve the world you play to others on the network (port 47800)\n"
           "  --join HOST[:PORT]  play the world of the game or server at HOST\n"
           "  --name NAME         your name on the others' screens (default Player)\n"
           "  --max-players N     players a host admits (default 8)\n"
           "  --help              show this text\n";
}

// The handlers capture o, a reference into result, and so write straight into the record that is
// returned. Arguments are read from left to right, and a repeated option overwrites its earlier
// value. --help does not stop the reading: an error in a later argument is still reported.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    using Handler = std::function<std::string(const std::string&)>;
    // options that take a value; each handler returns an error text or ""
    std::map<std::string, Handler> valued = {
        {"--frames",
         [&](const std::string& v) -> std::string {
             std::int64_t n;
             if (!ParseInt64(v, n) || n < 0) return "--frames needs a whole number >= 0, got '" + v + "'";
             o.frames = n;
             return "";
         }},
        {"--dt",
         [&](const std::string& v) -> std::string {
             float f;
             if (!ParseFloat(v, f) || f <= 0 || f > 10) return "--dt needs seconds in (0, 10], got '" + v + "'";
             o.dt = f;
             return "";
         }},
        {"--seed",
         [&](const std::string& v) -> std::string {
             std::int64_t n;
             // The upper limit is the largest unsigned 32-bit value, so the cast below loses
             // nothing.
             if (!ParseInt64(v, n) || n < 0 || n > 0xFFFFFFFFll) return "--seed needs a number 0..4294967295, got '" + v + "'";
             o.seed = static_cast<std::uint32_t>(n);
             return "";
         }},
        {"--data-dir",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--data-dir needs a folder";
             o.dataDir = v;
             return "";
         }},
        {"--dump",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--dump needs a file name";
             o.dumpFile = v;
             return "";
         }},
        {"--stats",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--stats needs a file name";
             o.statsFile = v;
             return "";
         }},
        {"--world",
         [&](const std::string& v) -> std::string {
             std::string problem = WorldNameProblem(v);
             if (!problem.empty()) return "--world: " + problem;
             o.worldName = v;
             return "";
         }},
        {"--centre",
         [&](const std::string& v) -> std::string {
             // Parsed into a local array first, because ParseFloatList can fail after filling some
             // of the places; o.centre changes only when all three numbers are good.
             float c[3];
             if (!ParseFloatList(v, c, 3)) return "--centre needs three numbers X,Y,Z, got '" + v + "'";
             std::copy(c, c + 3, o.centre);
             return "";
         }},
        {"--centre-velocity",
         [&](const std::string& v) -> std::string {
             float c[2];
             if (!ParseFloatList(v, c, 2)) return "--centre-velocity needs two numbers VX,VZ, got '" + v + "'";
             std::copy(c, c + 2, o.centreVelocity);
             return "";
         }},
        {"--screenshot",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--screenshot needs a file name";
             o.screenshotFile = v;
             return "";
         }},
        {"--script",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--script needs a file name";
             o.scriptFile = v;
             return "";
         }},
        {"--atlas",
         [&](const std::string& v) -> std::string {
             if (v.empty()) return "--atlas needs a file name";
             o.atlasFile = v;
             return "";
         }},
        {"--gallery",
         [&](const std::string& v) -> std::string {
             // A new gallery name has to be added to this list, to the message below and to the
             // usage text.
             for (const char* name : {"creatures", "states", "egg", "effects", "icons"})
                 if (v == name) {
                     o.gallery = v;
                     return "";
                 }
             return "--gallery needs creatures, states, egg, effects or icons, got '" + v + "'";
         }},
        {"--width",
         [&](const std::string& v) -> std::string {
             std::int64_t n;
             if (!ParseInt64(v, n) || n < 16 || n > 8192) return "--width needs pixels 16..8192, got '" + v + "'";
             o.width = static_cast<int>(n);
             return "";
         }},
        {"--height",
         [&](const std::string& v) -> std::string {
             std::int64_t n;
             if (!ParseInt64(v, n) || n < 16 || n > 8192) return "--height needs pixels 16..8192, got '" + v + "'";
             o.height = static_cast<int>(n);
             return "";
         }},
        {"--join",
         [&](const std::string& v) -> std::string {
             std::string address = v;
             // The last colon splits host from port; without a colon o.port keeps its value.
             // "localhost:5000" gives the loopback address and port 5000, while ":5000" has a
             // valid port but leaves the host empty, which the test below refuses.
             if (const std::size_t colon = v.rfind(':'); colon != std::string::npos) {
                 address = v.substr(0, colon);
                 if (!ParsePort(v.substr(colon + 1), o.port))
                     return "--join needs HOST or HOST:PORT with a port 1..65535, got '" + v + "'";
             }
             if (address.empty()) return "--join needs a host, got '" + v + "'";
             o.joinAddress = address == "localhost" ? "127.0.0.1" : address;
             return "";
         }},
        {"--name",
         [&](const std::string& v) -> std::string {
             std::string problem = netplay::PlayerNameProblem(v);
             if (!problem.empty()) return "--name: " + problem;
             o.playerName = v;
             return "";
         }},
        {"--max-players",
         [&](const std::string& v) -> std::string {
             std::int64_t n;
             // ServerMain reads its own command line with the same limits of 1 to 64, so a change
             // here belongs there too.
             if (!ParseInt64(v, n) || n < 1 || n > 64) return "--max-players needs a number 1..64, got '" + v + "'";
             o.maxPlayers = static_cast<int>(n);
             return "";
         }},
        {"--quality",
         [&](const std::string& v) -> std::string {
             // A lower level has a larger divider: "low" gives 3 and "high" gives 1. qualityGiven
             // records that the option was used, and GameSetup writes the level and the divider to
             // the stored settings only in that case.
             static const std::map<std::string, float> dividers = {{"low", 3.0f}, {"medium", 2.0f}, {"high", 1.0f}};
             auto it = dividers.find(v);
             if (it == dividers.end()) return "--quality needs low, medium or high, got '" + v + "'";
             o.quality = v;
             o.qualityGiven = true;
             o.chunkDistanceDivider = it->second;
             return "";
         }},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--spectator") {
            o.spectator = true;
        } else if (arg == "--play") {
            o.play = true;
        } else if (arg == "--touch") {
            o.touch = true;
        } else if (arg == "--host") {
            o.host = true;
            // the port is optional: a following word that is no option is it
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                // Advancing i consumes the port, so that the loop does not read it again as an
                // option. "--host --play" leaves the port as it was, "--host 5000" sets it, and
                // "--host abc" is an error.
                if (!ParsePort(args[++i], o.port)) {
                    result.error = "--host takes a port 1..65535, got '" + args[i] + "'";
                    return result;
                }
            }
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (auto it = valued.find(arg); it != valued.end()) {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return result;
            }
            // The next word is taken as the value even when it begins with a dash, which lets
            // "--centre -5,20,0" through.
            std::string err = it->second(args[++i]);
            if (!err.empty()) {
                result.error = err;
                return result;
            }
        } else {
            result.error = "unknown option '" + arg + "'";
            return result;
        }
    }
    // Without this test StartNetplay would take the host side, which it looks at first, and the
    // join address would go unused.
    if (o.host && !o.joinAddress.empty()) {
        result.error = "--host and --join exclude each other: a game serves its world or plays another's";
        return result;
    }
    // StartNetplay hands the player's body to the session, and a spectator's game has no player to
    // supply it.
    if ((o.host || !o.joinAddress.empty()) && o.spectator) {
        result.error = "--spectator has no player to play together with";
        return result;
    }
    // a headless run draws nothing: a screenshot of it would be an empty file, or none
    if (o.headless && !o.screenshotFile.empty()) {
        result.error =
            "--screenshot needs a window and --headless has none; without a display run "
            "SDL_VIDEODRIVER=offscreen emberwild --frames 240 --screenshot FILE";
    }
    // Neither headless test returns early, so when both apply, this later message is the one
    // reported.
    if (o.headless && !o.gallery.empty()) {
        result.error = "--gallery shows the art in a window and --headless has none; without a display run "
                       "SDL_VIDEODRIVER=offscreen emberwild --gallery " + o.gallery + " --screenshot FILE";
    }
    return result;
}

}  // namespace ew::app
