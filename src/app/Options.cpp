#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace ew::app {
namespace {

bool ParseInt64(const std::string& text, std::int64_t& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

bool ParseFloat(const std::string& text, float& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

}  // namespace

std::string UsageText() {
    return "Usage: emberwild [options]\n"
           "  --headless          run without a window or audio device\n"
           "  --frames N          stop after N frames\n"
           "  --dt S              seconds per frame in headless runs (default 1/60)\n"
           "  --seed N            seed the random generator (reproducible runs)\n"
           "  --data-dir DIR      keep saves and settings in DIR instead of the data folder\n"
           "  --world NAME        world to play (letters, digits, '-' and '_'; default world2)\n"
           "  --dump FILE         write the game state as JSON at the end\n"
           "  --stats FILE        write frame times and counters as JSON at the end\n"
           "  --help              show this text\n";
}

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
             o.worldName = v;
             return "";
         }},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (auto it = valued.find(arg); it != valued.end()) {
            if (i + 1 >= args.size()) {
                result.error = arg + " needs a value";
                return result;
            }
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
    return result;
}

}  // namespace ew::app
