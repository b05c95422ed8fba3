// Parsing and validation of block model files.
#include "worldgen/ModelLoader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <sstream>

#include "blocks/BlockObj.h"
#include "engine/core/Log.h"

namespace ew {
namespace {

// Reads block models from text files and gathers them into four lists, one for each model folder.
// LoadBlockModels finds the files, LoadBlockModelFile reads one into memory, and ParseBlockModel
// goes through it line by line while it fills a Structure. The first error ends only that file and
// becomes a message with its name and line, so the other models still load. Trim and Words return
// views into the text, which must outlive them.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Runs of blanks count as one separator, so no empty word comes out, and a trimmed line that is
// not empty gives at least one word.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

bool ParsePositive(std::string_view s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole word must be a number: for "12x" parsing stops at the x and the word is refused.
    // The limit of 64 keeps the cell count at 262144 or less, well within an int.
    return ec == std::errc() && p == s.data() + s.size() && out > 0 && out <= 64;
}

}  // namespace

ModelParseResult ParseBlockModel(std::string_view text, const std::string& fileName) {
    ModelParseResult result;
    auto fail = [&](int line, const std::string& what) {
        result.model.reset();
        result.error = fileName + ":" + std::to_string(line) + ": " + what;
        return result;
    };
    Structure s;
    s.name = fileName;
    bool haveSize = false;
    std::array<int, 256> keys;
    // Kept apart from keys because kEmpty is also a valid key value; keys alone could not tell a
    // character mapped to 'empty' from one without a key.
    std::array<bool, 256> known{};
    keys.fill(Structure::kEmpty);
    int layers = 0;
    int rowInLayer = -1;  // -1: not inside a layer
    int lineNo = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        ++lineNo;
        // Tested before anything else, so a row cannot begin with '#', even if that character has
        // a key.
        if (line.empty() || line.front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        auto words = Words(line);
        // words[0] exists because blank lines were skipped above. Keywords are matched before
        // rows, so a row that reads just "layer" starts a new layer.
        if (words[0] == "size") {
            if (haveSize) return fail(lineNo, "a second 'size' line");
            if (words.size() != 4 || !ParsePositive(words[1], s.width) || !ParsePositive(words[2], s.height) ||
                !ParsePositive(words[3], s.depth)) {
                return fail(lineNo, "'size' needs three whole numbers from 1 to 64: width height depth");
            }
            if (s.width == 1 && s.depth != 1) return fail(lineNo, "a model one cell wide must be one cell deep");
            haveSize = true;
            // Sized once, before any row can be stored, because 'layer' is refused until 'size'
            // has been read.
            s.voxels.assign(static_cast<std::size_t>(s.width * s.height * s.depth), Structure::kEmpty);
        } else if (words[0] == "key") {
            // One character means one byte here, so a non-ASCII UTF-8 character is refused.
            if (words.size() != 3 || words[1].size() != 1) {
                return fail(lineNo, "'key' needs one character and a block kind (or 'empty')");
            }
            // Plain char may be signed, and a negative value would index outside the 256 entries.
            auto c = static_cast<unsigned char>(words[1][0]);
            if (words[2] == "empty") {
                keys[c] = Structure::kEmpty;
            } else if (auto kind = ParseBlockType(words[2])) {
                keys[c] = static_cast<int>(*kind);
            } else {
                return fail(lineNo, "unknown block kind '" + std::string(words[2]) + "'");
            }
            // Rows are translated as they are read, so a key must stand before the first row that
            // uses it, and a repeated key changes only the rows after it.
            known[c] = true;
        } else if (words[0] == "layer" && words.size() == 1) {
            if (!haveSize) return fail(lineNo, "'layer' before 'size'");
            // Checks the layer that ends here; at the first 'layer' line rowInLayer is still -1
            // and there is nothing to check.
            if (rowInLayer >= 0 && rowInLayer != s.depth) {
                return fail(lineNo, "the previous layer has " + std::to_string(rowInLayer) + " rows, the model is " +
                                        std::to_string(s.depth) + " deep");
            }
            // Keeps y below the height for the rows that follow, and so their voxel index within
            // the array.
            if (layers == s.height) {
                return fail(lineNo, "more layers than the model's height of " + std::to_string(s.height));
            }
            ++layers;
            rowInLayer = 0;
        } else {
            if (rowInLayer < 0) return fail(lineNo, "unexpected line '" + std::string(line) + "'");
            if (rowInLayer >= s.depth) {
                return fail(lineNo, "layer " + std::to_string(layers) + " has more rows than the model's depth of " +
                                        std::to_string(s.depth));
            }
            // Counted in bytes on the trimmed line, so indentation and a trailing carriage return
            // do not count as cells.
            if (static_cast<int>(line.size()) != s.width) {
                return fail(lineNo, "row has " + std::to_string(line.size()) + " cells, the model is " +
                                        std::to_string(s.width) + " wide");
            }
            const int y = layers - 1;
            // Layers run from the bottom up, but rows run from the highest z down. In a 5 x 5 x 5
            // model the first row of the first layer has y 0 and z 4, so its cell x 2 lands at 2 +
            // 5 * (0 + 5 * 4) = 102.
            const int z = s.depth - 1 - rowInLayer;
            for (int x = 0; x < s.width; ++x) {
                auto c = static_cast<unsigned char>(line[static_cast<std::size_t>(x)]);
                if (!known[c]) return fail(lineNo, std::string("character '") + line[static_cast<std::size_t>(x)] + "' has no key");
                s.voxels[static_cast<std::size_t>(s.CalcIndex(x, y, z))] = keys[c];
            }
            ++rowInLayer;
        }
        if (end == text.size()) break;
    }
    if (!haveSize) return fail(lineNo, "no 'size' line");
    // The last layer has no 'layer' line after it to trigger this check, so it is repeated here.
    if (rowInLayer >= 0 && rowInLayer != s.depth) {
        return fail(lineNo, "the last layer has " + std::to_string(rowInLayer) + " rows, the model is " +
                                std::to_string(s.depth) + " deep");
    }
    if (layers != s.height) {
        return fail(lineNo, "the model has " + std::to_string(layers) + " layers, its size says " +
                                std::to_string(s.height) + " high");
    }
    if (!s.IsValid()) return fail(lineNo, "the voxel array does not match the model's size");
    result.model = std::move(s);
    return result;
}

ModelParseResult LoadBlockModelFile(const std::filesystem::path& file) {
    // Binary mode hands the bytes over unchanged; Trim drops the carriage returns of Windows line
    // ends.
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, file.string() + ": cannot be read"};
    std::stringstream buffer;
    buffer << in.rdbuf();
    return ParseBlockModel(buffer.str(), file.string());
}

#ifndef EW_INSTALLED_ASSETS
// Taken relative to the folder of the binary. The build can define an absolute path instead, and
// operator/ then drops the binary's folder.
#define EW_INSTALLED_ASSETS "../share/emberwild"
#endif

std::filesystem::path DefaultModelsFolder() {
    // an installed game keeps its assets beside its binary (PREFIX/bin and PREFIX/share/emberwild);
    // one run from its build folder has none there and reads the source tree's
    std::error_code ec;
    // This link exists on Linux. Where it cannot be read, ec is set and the source tree's folder
    // is used.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed =
            (exe.parent_path() / EW_INSTALLED_ASSETS / "models").lexically_normal();
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return std::filesystem::path(EW_ASSET_DIR) / "models";
}

BlockModels LoadBlockModels(const std::filesystem::path& modelsFolder) {
    BlockModels out;
    // Ties each folder name to the list it fills; the pointers refer to out, which stays in place
    // throughout the loop.
    const std::pair<const char*, std::vector<Structure>*> groups[] = {
        {"trees", &out.Trees}, {"pine_trees", &out.PineTrees}, {"grass", &out.Grass}, {"seaweed", &out.Seaweed}};
    for (const auto& [folderName, list] : groups) {
        std::filesystem::path folder = modelsFolder / folderName;
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            // A missing folder is recorded and leaves its list empty, while the other groups still
            // load.
            out.errors.push_back(folder.string() + ": the model folder is missing");
            continue;
        }
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            if (entry.is_regular_file() && entry.path().extension() == ".model") files.push_back(entry.path());
        }
        // Directory iteration has no fixed order. Sorting keeps each model at the same index in
        // its list as long as the files stay the same.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            ModelParseResult r = LoadBlockModelFile(file);
            if (r.model) list->push_back(std::move(*r.model));
            else out.errors.push_back(r.error);
        }
    }
    for (const auto& e : out.errors) Log::Error("Block models: " + e + " (model left out)");
    const std::size_t count = out.Trees.size() + out.PineTrees.size() + out.Grass.size() + out.Seaweed.size();
    Log::Info("Block models: " + std::to_string(count) + " models from " + modelsFolder.string());
    return out;
}

}  // namespace ew
