// The dump and check commands of emberwild-save.
#include "tools/save/SaveTool.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <filesystem>
#include <span>
#include <system_error>

#include "engine/fs/FileIO.h"
#include "engine/nrbf/Json.h"
#include "engine/nrbf/Reader.h"
#include "persistence/SaveFiles.h"
#include "world/Chunk.h"

namespace ew::tools {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: emberwild-save dump FILE\n"
    "       emberwild-save check WORLD_DIR\n";

// A view only: the string must outlive every use of the span.
std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// "x,y,z.bin" naming a chunk the game can load: written exactly as FileName writes the origin of
// a chunk (x and z multiples of the chunk width, y 0), so "5,0,0.bin" or "01,0,0.bin" is not.
bool IsChunkFileName(const std::string& name) {
    // The length test keeps size() - 4 from wrapping around. A bare ".bin" gets past it and fails
    // at the first number.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".bin") != 0)
        return false;
    const char* p = name.data();
    const char* end = name.data() + name.size() - 4;
    int v[3];
    for (int i = 0; i < 3; ++i) {
        // from_chars takes a leading minus but no plus sign or space, and reports a number too
        // large for int as an error.
        auto [next, ec] = std::from_chars(p, end, v[i]);
        if (ec != std::errc())
            return false;
        p = next;
        if (i < 2) {
            if (p == end || *p != ',')
                return false;
            ++p;
        }
    }
    // Something is left between the third number and the extension, as in "0,0,0x.bin".
    if (p != end)
        return false;
    const WorldPos origin(v[0], v[1], v[2]);
    // The remainder of a negative multiple is 0 too, so chunks on the negative side pass.
    // Comparing with FileName catches spellings that parse to the right numbers, such as "01" for
    // 1.
    return origin.x % MoxVoxel::Chunk::chunkSizeX == 0 && origin.y == 0 && origin.z % MoxVoxel::Chunk::chunkSizeZ == 0 &&
           Serialization::FileName(origin) == name;
}

// Decodes twice: first as a plain object graph to print, then as a save. The JSON is written
// before the second step, so a sound graph that is no save is still shown, and the exit code is 1.
int Dump(const std::string& file, std::ostream& out, std::ostream& err) {
    std::string bytes;
    try {
        bytes = ReadWholeFile(file);
    } catch (const std::exception& e) {
        err << "emberwild-save: " << e.what() << "\n";
        return 1;
    }
    nrbf::Graph graph;
    try {
        graph = nrbf::Decode(Bytes(bytes));
    } catch (const std::exception& e) {
        err << "emberwild-save: " << file << " does not decode: " << e.what() << "\n";
        return 1;
    }
    out << nrbf::RenderJson(graph) << "\n";
    try {
        // Only whether the save decodes matters here, so it is released at once.
        if (auto save = Serialization::DecodeSave(Bytes(bytes))) Serialization::ReleaseSave(*save);
    } catch (const std::exception& e) {
        err << "emberwild-save: " << file << " is not a save the game can load: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// When refused is set, warnings is empty, since CheckFile returns before it looks at the contents.
struct FileReport {
    std::string refused;                // why the game sets the file aside; empty when it loads it
    std::vector<std::string> warnings;  // what the game leaves out of a file it loads
};

// What the game makes of one file: the same decoding and checks as its own reads.
FileReport CheckFile(const fs::path& path, bool creatureFile) {
    FileReport report;
    std::shared_ptr<Save> save;
    try {
        // The temporary string lives until the end of this statement, long enough for DecodeSave
        // to read through the span.
        save = Serialization::DecodeSave(Bytes(ReadWholeFile(path)));
    } catch (const std::exception& e) {
        report.refused = e.what();
        return report;
    }
    // Releases the save on every return below. It is declared after the shared_ptr and so runs
    // before the pointer lets go of the object.
    struct Release {
        Save& s;
        ~Release() { Serialization::ReleaseSave(s); }
    } release{*save};
    // A creature file is done after this one test; the block positions are checked for chunk files
    // only.
    if (creatureFile) {
        if (!save->blocks.empty())
            report.warnings.push_back("holds blocks, which the game does not read from the creature file");
        return report;
    }
    if (!save->creatures.empty())
        report.warnings.push_back("holds creatures, which the game does not read from a chunk file");
    for (const auto& [p, block] : save->blocks) {
        if (!MoxVoxel::Chunk::InRange(p.x, p.y, p.z)) {
            report.warnings.push_back("a block at " + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                                      std::to_string(p.z) + " lies outside the chunk; the game leaves it out");
        }
    }
    return report;
}

// Sorts each regular file of the folder into one kind by its name and decodes only those the game
// would load. Subfolders are not entered.
int Check(const std::string& dir, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        err << "emberwild-save: " << dir << " is not a folder\n" << kUsage;
        return 2;
    }
    std::vector<fs::path> files;
    // The walk reports through ec instead of throwing; a failure ends the loop and is handled
    // below, so no partial list is checked.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec))
            files.push_back(it->path());
    }
    if (ec) {
        err << "emberwild-save: cannot list " << dir << ": " << ec.message() << "\n";
        return 1;
    }
    // Directory order is unspecified; sorting makes the report the same from run to run.
    std::sort(files.begin(), files.end());
    int checked = 0, bad = 0;
    for (const fs::path& f : files) {
        const std::string name = f.filename().string();
        // Tested before the names with a leading dot are dropped, so an unfinished save is listed
        // even if its name starts with one.
        if (std::string target = Serialization::InterruptedSaveTarget(name); !target.empty()) {
            out << "tmp   " << name << ": an unfinished save of " << target << "; the game sweeps it away at start\n";
            continue;
        }
        if (name.empty() || name[0] == '.')
            continue;
        // Comes before the extension test, so a set-aside file is listed as such whatever its name
        // ends in.
        if (name.find(".corrupt-") != std::string::npos) {
            out << "aside " << name << "\n";
            continue;
        }
        if (f.extension() != ".bin") {
            out << "skip  " << name << "\n";
            continue;
        }
        const bool creatureFile = name == Serialization::creatureFileName;
        // The creature file's name is no chunk origin and has to be let through separately.
        if (!creatureFile && !IsChunkFileName(name)) {
            out << "unused " << name << ": no chunk has this origin, so the game never loads it\n";
            continue;
        }
        // Only files that reach this point count; the kinds sorted out above do not affect the
        // totals or the exit code.
        ++checked;
        FileReport report = CheckFile(f, creatureFile);
        if (!report.refused.empty()) {
            ++bad;
            out << "BAD   " << name << ": " << report.refused << "\n";
            continue;
        }
        out << "ok    " << name << "\n";
        for (const std::string& w : report.warnings) out << "warn  " << name << ": " << w << "\n";
    }
    out << checked << " save files, " << bad << " bad\n";
    // Warnings leave the exit code at 0; only a refused file makes it 1.
    return bad ? 1 : 0;
}

}  // namespace

// An unknown command and a wrong number of arguments both end at the bottom, with the usage on err
// and exit code 2.
int RunSaveTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // asking for the usage is no mistake: it goes to the output and the run succeeds
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
        out << kUsage;
        return 0;
    }
    if (args.size() == 2 && args[0] == "dump")
        return Dump(args[1], out, err);
    if (args.size() == 2 && args[0] == "check")
        return Check(args[1], out, err);
    err << kUsage;
    return 2;
}

}  // namespace ew::tools
