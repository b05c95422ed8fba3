// Our serialiser against Mono's BinaryFormatter: Mono's graphs read back as the same objects,
// Mono reads ours as the same objects, and for the same graph the bytes are identical.
#include "engine/nrbf/SampleModel.h"

#include "engine/nrbf/Json.h"
#include "engine/nrbf/Reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <unistd.h>

namespace ew::nrbf {
namespace {

using namespace sample;
namespace fs = std::filesystem;

// The name does double duty: it labels failures and is the stem of the file, so "chunk" pairs with
// the chunk.bin that the Mono program's "write" leaves in the work directory. A case added here
// needs a file of that name from the C# side. The factory builds a fresh graph for each use, so no
// test sees objects another has touched.
struct SampleCase {
    const char* name;
    std::function<Save()> make;
};

const std::vector<SampleCase>& Cases() {
    static const std::vector<SampleCase> cases = {
        {"empty", [] { return Save{}; }},
        {"chunk", [] { return MakeChunkSave(300); }},
        {"creatures", [] { return MakeCreatureSave(); }},
        {"mixed", [] { return MakeMixedSave(); }},
    };
    return cases;
}

// The canonical text form, mirroring Dumper in cs/Interop.cs.
class Dumper {
public:
    // The stream and the labels build up over one call and are not reset, so a Dumper serves a
    // single Save. Labels run on across all blocks: a block stored in two cells is written out at
    // the first and appears as just its number at the second.
    std::string Dump(const Save& s) {
        for (const auto& [p, b] : s.blocks) {
            out_ << "block " << P(p) << ' ';
            Obj(b.get());
            out_ << '\n';
        }
        for (const auto& [p, c] : s.creatures) {
            out_ << "creature " << P(p) << ' ';
            if (!c) {
                out_ << "null\n";
                continue;
            }
            out_ << static_cast<int>(c->Type) << ' ' << S(c->CreatureName) << ' ' << (c->HasBeenMaxHappiness ? 1 : 0) << ' '
                 << P(c->worldPos) << ' ' << F(c->happiness) << '\n';
        }
        return out_.str();
    }

private:
    // Floats are compared by bit pattern, so rounding in decimal text can't hide a difference:
    // 1.0f prints 3f800000, and 0.0f and -0.0f print differently.
    static std::string F(float f) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%08x", std::bit_cast<uint32_t>(f));
        return buf;
    }
    static std::string P(const WorldPos& p) {
        return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
    }
    // Hex keeps quotes, line breaks and UTF-8 bytes from upsetting the line format; "Ab" becomes
    // '4162'. The bytes are taken as unsigned so that those above 7f stay two digits wide.
    static std::string S(const std::string& s) {
        std::string r = "'";
        for (unsigned char c : s) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%02x", c);
            r += buf;
        }
        return r + "'";
    }
    void Obj(const Block* b) {
        if (!b) {
            out_ << "null";
            return;
        }
        auto it = labels_.find(b);
        if (it != labels_.end()) {
            out_ << '#' << it->second;
            return;
        }
        int label = static_cast<int>(labels_.size()) + 1;
        // The label is entered before the fields are followed, which is what ends the recursion on
        // a cycle. If fence A targets B and B's previous is A, the text runs #1 BlockFence(...
        // t=#2 BlockFence(... p=#1) p=null).
        labels_.emplace(b, label);
        // A cast to a base class succeeds for derived objects too, so a class must be tested ahead
        // of any class it derives from.
        const char* name = dynamic_cast<const BlockFence*>(b)  ? "BlockFence"
                           : dynamic_cast<const BlockFire*>(b) ? "BlockFire"
                           : dynamic_cast<const BlockBase*>(b) ? "BlockBase"
                           : dynamic_cast<const BlockAir*>(b)  ? "BlockAir"
                           : dynamic_cast<const BlockGrass*>(b) ? "BlockGrass"
                                                                : "Block";
        out_ << '#' << label << ' ' << name << '(' << (b->changed ? 1 : 0) << (b->isFire ? 1 : 0) << ' ' << F(b->halfVoxSizeX)
             << ' ' << F(b->halfVoxSizeY);
        // These tests are independent, not alternatives: a block that passes several prints each
        // group of fields, in this order.
        if (auto* x = dynamic_cast<const BlockBase*>(b)) out_ << ' ' << x->startX << ' ' << x->startY;
        if (auto* x = dynamic_cast<const BlockFence*>(b)) {
            out_ << ' ' << P(x->pos) << ' ' << F(x->fencePanelHeight) << " t=";
            Obj(x->targetFence.get());
            out_ << " p=";
            Obj(x->previousFence.get());
        }
        if (auto* x = dynamic_cast<const BlockFire*>(b)) {
            out_ << ' ' << x->yRot << " o=";
            Obj(x->overrideBlock.get());
        }
        out_ << ')';
    }
    std::ostringstream out_;
    // Keyed by address, so two equal but separate blocks get two labels and lost sharing shows up
    // in the text.
    std::map<const Block*, int> labels_;
};

std::string Dump(const Save& s) { return Dumper().Dump(s); }

// A file that can't be opened yields an empty vector rather than an error here.
std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

void WriteFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Runs the Mono program; returns its standard output, or fails the test.
std::string RunMono(const std::string& args) {
    // Only the two program paths are quoted here; callers quote the paths inside args themselves.
    std::string cmd = "'" + std::string(EW_MONO) + "' '" + std::string(EW_INTEROP_EXE) + "' " + args;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << cmd;
        return {};
    }
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    // pclose waits for the program to exit, so files it was asked to write can be read once this
    // function returns.
    int status = pclose(pipe);
    EXPECT_EQ(status, 0) << cmd;
    return out;
}

class NrbfInterop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(EW_MONO)) << "mono not found: run scripts/install-deps.sh";
        ASSERT_TRUE(fs::exists(EW_INTEROP_EXE)) << "the C# side was not compiled (interop_nrbf_compile_cs)";
        // The process id keeps test processes running at the same time out of each other's files.
        dir_ = fs::path(EW_INTEROP_WORK_DIR) / ("run-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(NrbfInterop, MonoGraphsReadAsTheSameObjects) {
    RunMono("write '" + dir_.string() + "'");
    for (const SampleCase& c : Cases()) {
        fs::path file = dir_ / (std::string(c.name) + ".bin");
        std::shared_ptr<Save> ours = SampleMap().Deserialize<Save>(ReadFile(file));
        std::string monoView = RunMono("dump '" + file.string() + "'");
        // The first check shows that both readers agree on the file, the second that what they
        // read is the intended graph and not one both got wrong alike.
        EXPECT_EQ(Dump(*ours), monoView) << c.name;
        EXPECT_EQ(Dump(*ours), Dump(c.make())) << c.name << ": not the graph the C++ sample builds";
    }
}

TEST_F(NrbfInterop, MonoReadsWhatWeWrite) {
    for (const SampleCase& c : Cases()) {
        Save s = c.make();
        fs::path file = dir_ / (std::string(c.name) + "-ours.bin");
        WriteFile(file, SampleMap().Serialize(s));
        EXPECT_EQ(RunMono("dump '" + file.string() + "'"), Dump(s)) << c.name;
    }
}

TEST_F(NrbfInterop, SameGraphGivesTheSameBytes) {
    RunMono("write '" + dir_.string() + "'");
    for (const SampleCase& c : Cases()) {
        std::vector<uint8_t> mono = ReadFile(dir_ / (std::string(c.name) + ".bin"));
        std::vector<uint8_t> ours = SampleMap().Serialize(c.make());
        if (ours == mono) continue;
        // When one output is a prefix of the other, the scan stops at the shorter length: 10 bytes
        // against 12 with the first 10 equal reports byte 10.
        size_t at = 0;
        while (at < ours.size() && at < mono.size() && ours[at] == mono[at]) ++at;
        ADD_FAILURE() << c.name << ": " << ours.size() << " bytes against Mono's " << mono.size()
                      << ", first difference at byte " << at;
    }
}

}  // namespace
}  // namespace ew::nrbf
