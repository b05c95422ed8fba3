// Encode and decode of a chunk save of 7,000 small blocks in a dictionary keyed by a position
// struct: our codec, then Mono's BinaryFormatter on the same graph, with MB/s and the ratio.
// Prints figures only. Usage: bench_nrbf [blocks]
#include "engine/nrbf/SampleModel.h"

#include "engine/nrbf/Writer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace ew::nrbf;
using namespace ew::nrbf::sample;
using Clock = std::chrono::steady_clock;

namespace {

// Mean wall-clock seconds per call of f. Timing goes on until at least one second has passed and
// at least five calls are done: a 400 ms call passes one second on its third run but still runs
// five times.
template <class F>
double SecondsPerRun(F&& f) {
    // Untimed, so that first-call costs, such as main's encode buffer growing from empty, stay out
    // of the mean.
    f();  // warm up
    int runs = 0;
    auto start = Clock::now();
    double elapsed = 0;
    while (elapsed < 1.0 || runs < 5) {
        f();
        ++runs;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    return elapsed / runs;
}

// Runs cmd through the shell and returns what it wrote to standard output. A failed start or a
// non-zero exit gives an empty string, so main never parses partial output.
std::string Run(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (pclose(p) != 0) out.clear();
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 7000;
    const ClassMap& map = SampleMap();
    Save save = MakeChunkSave(count);
    std::vector<uint8_t> bytes = map.Serialize(save);
    const double mb = static_cast<double>(bytes.size()) / 1e6;

    std::vector<uint8_t> buffer;  // kept between saves, as the game's save code does
    double enc = SecondsPerRun([&] {
        map.SerializeInto(save, buffer);
        // abort rather than assert, so the check also holds in builds with NDEBUG.
        if (buffer.size() != bytes.size()) std::abort();
    });
    double dec = SecondsPerRun([&] {
        auto s = map.Deserialize<Save>(bytes);
        if (static_cast<int>(s->blocks.size()) != count) std::abort();
    });
    std::printf("graph: %d blocks, %zu bytes\n", count, bytes.size());
    std::printf("ours  encode %8.3f ms %8.1f MB/s   decode %8.3f ms %8.1f MB/s\n", enc * 1e3, mb / enc, dec * 1e3,
                mb / dec);

    namespace fs = std::filesystem;
    fs::path work = EW_BENCH_WORK_DIR;
    fs::create_directories(work);
    fs::path exe = work / "Assembly-CSharp.exe";
    std::string cs = std::string(EW_INTEROP_CS_DIR);
    // The compiler's output goes to stderr, which keeps stdout to the figures alone.
    std::string compile = "'" + std::string(EW_MCS) + "' -nologo -out:'" + exe.string() + "' '" + cs + "/Model.cs' '" + cs +
                          "/Interop.cs' >&2";
    // An empty compiler path short-circuits before the shell is called. Without Mono the run still
    // exits with 0, as our own figures are already printed.
    if (std::string(EW_MCS).empty() || std::system(compile.c_str()) != 0) {
        std::printf("mono  (not measured: mcs missing or failed)\n");
        return 0;
    }
    // Larger graphs get fewer rounds: 1000 blocks run 200, the default 7000 run 20.
    int iterations = count <= 1000 ? 200 : 20;
    std::string out = Run("'" + std::string(EW_MONO) + "' '" + exe.string() + "' bench " + std::to_string(count) + " " +
                          std::to_string(iterations));
    size_t monoBytes = 0;
    double monoEnc = 0, monoDec = 0;
    // Expects byte count, encode seconds and decode seconds. Empty output from Run makes sscanf
    // return EOF, which also lands here.
    if (std::sscanf(out.c_str(), "%zu %lf %lf", &monoBytes, &monoEnc, &monoDec) != 3) {
        std::printf("mono  (not measured: the bench program failed)\n");
        return 0;
    }
    std::printf("mono  encode %8.3f ms %8.1f MB/s   decode %8.3f ms %8.1f MB/s   (%zu bytes%s)\n", monoEnc * 1e3,
                mb / monoEnc, monoDec * 1e3, mb / monoDec, monoBytes, monoBytes == bytes.size() ? ", same size" : "");
    // Mono's time over ours, so 30 ms against 10 ms prints 3.0x, and above 1 means ours is faster.
    std::printf("ratio encode %.1fx   decode %.1fx\n", monoEnc / enc, monoDec / dec);
    return 0;
}
