// Loading the bindings file, or writing it with the game's defaults on the first run.
#include "engine/input/BindingsFile.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/fs/FileIO.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/scene/Services.h"

namespace ew {

// Loading puts the game's defaults in use first and replaces them only once the file has been
// read, parsed and checked against the inputs the game knows, so every early return leaves working
// controls. A missing file is written from the defaults. Saving puts the new bindings in use
// before it touches the disk and sets aside an old file that does not parse. Both directions come
// in two forms, one given a folder and one that asks DataFolder for it. The defaults of the last
// load are kept in Services, where saving finds the title it writes.
const char* BindingsLoadResultName(BindingsLoadResult result) {
    switch (result) {
        case BindingsLoadResult::Loaded: return "Loaded";
        case BindingsLoadResult::WroteDefaults: return "WroteDefaults";
        case BindingsLoadResult::BadFile: return "BadFile";
        case BindingsLoadResult::Unavailable: return "Unavailable";
        case BindingsLoadResult::NoBindings: return "NoBindings";
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return "Unavailable";
}

namespace {

using SourceMap = std::map<std::string, std::vector<InputSource>, std::less<>>;

// Why the game cannot read `s`, or empty when it can.
std::string SourceProblem(const InputSource& s) {
    switch (s.kind) {
        case InputSource::Kind::Key:
            return IsKeyName(s.name) ? "" : "unknown key '" + s.name + "'";
        case InputSource::Kind::KeyPair:
            // A pair needs both of its keys; when both are unknown, only this first one is
            // reported.
            if (!IsKeyName(s.name)) return "unknown key '" + s.name + "'";
            return IsKeyName(s.negative) ? "" : "unknown key '" + s.negative + "'";
        case InputSource::Kind::MouseButton: return "";
        case InputSource::Kind::PadButton:
            return IsPadButtonName(s.name) ? "" : "unknown controller button 'pad:" + s.name + "'";
        case InputSource::Kind::PadAxis:
            return IsPadAxisName(s.name) ? "" : "unknown controller axis 'pad:" + s.name + "'";
    }
    return "";
}

// The file's bindings as the game can use them. A line naming an input the game does not have
// (or one of another kind) is left out, and a binding with a source nothing can press keeps the
// game's default for that input: each said as a warning with its line, since either would
// otherwise be a control that silently never works.
InputBindings CheckedBindings(const InputBindings& file, const std::vector<BindingLine>& lines,
                              const InputBindings& defaults, const std::string& where) {
    // Starts empty and is filled only from the file's lines, so an input the file does not mention
    // ends up with no binding, not with its default.
    InputBindings out;
    for (const BindingLine& l : lines) {
        // A kind that is neither button nor axis is treated as a toggle in the three choices
        // below.
        const bool button = l.kind == "button", axis = l.kind == "axis";
        const SourceMap& from = button ? file.buttons : axis ? file.axes : file.toggles;
        const SourceMap& known = button ? defaults.buttons : axis ? defaults.axes : defaults.toggles;
        SourceMap& to = button ? out.buttons : axis ? out.axes : out.toggles;
        const std::string at = "Input: " + where + ": line " + std::to_string(l.line) + ": ";
        auto def = known.find(l.name);
        if (def == known.end()) {
            std::string names;
            for (const auto& [name, sources] : known) names.append(names.empty() ? "" : ", ").append(name);
            Log::Warning(at + "the game has no " + l.kind + " '" + l.name + "' (" + l.kind + "s: " +
                         (names.empty() ? "none" : names) + "); the line is left out");
            continue;
        }
        // This relies on the parser having stored every line it lists under the same kind and
        // name; at() would throw otherwise.
        const std::vector<InputSource>& sources = from.at(l.name);
        std::string problem;
        for (const InputSource& s : sources) {
            // Only the first problem of a line is kept for the warning.
            if (problem.empty()) problem = SourceProblem(s);
        }
        if (!problem.empty()) {
            Log::Warning(at + problem + " for " + l.name + "; " + l.name + " keeps its default");
            // One bad source rejects the whole line: with one good key and one unknown key, the
            // good key is dropped too and the default returns.
            to[l.name] = def->second;
            continue;
        }
        to[l.name] = sources;
    }
    return out;
}

// A type of its own, local to this file, so other code can reach the stored value only through
// LoadedDefaultBindings.
struct LoadedDefaults {
    DefaultBindings defaults;
};

}  // namespace

const DefaultBindings& LoadedDefaultBindings() { return Services::Current().Get<LoadedDefaults>().defaults; }

BindingsLoadResult LoadInputBindings(const std::filesystem::path& folder, const DefaultBindings& defaults) {
    // Stored before anything can fail, so a later save has the title whatever the result of this
    // load.
    Services::Current().Get<LoadedDefaults>().defaults = defaults;
    const std::filesystem::path path = folder / kBindingsFileName;
    // Stays in effect for every return below except the last, which puts the checked bindings in
    // its place.
    Input::SetBindings(defaults.bindings);
    std::error_code ec;
    // Only a file known to be missing counts as a first run. When the check itself fails, the code
    // goes on to the read, so a file that may exist is not overwritten with defaults.
    if (!std::filesystem::exists(path, ec) && !ec) {
        try {
            WriteFileAtomic(path, defaults.bindings.ToText(defaults.title));
        } catch (const std::exception& e) {
            Log::Warning(std::string("Input: could not write the default bindings: ") + e.what());
            return BindingsLoadResult::Unavailable;
        }
        Log::Info("Input: wrote the default bindings to " + path.string());
        return BindingsLoadResult::WroteDefaults;
    }
    std::optional<std::string> text = TryReadWholeFile(path);
    if (!text) {
        Log::Warning("Input: cannot read " + path.string() + "; using the default bindings");
        return BindingsLoadResult::Unavailable;
    }
    std::string error;
    std::vector<BindingLine> lines;
    std::optional<InputBindings> parsed = InputBindings::Parse(*text, &error, &lines);
    if (!parsed) {
        Log::Warning("Input: " + path.string() + ": " + error + "; using the default bindings");
        // The file is left as it is, so the player can correct the mistake and keep the rest of
        // the edits.
        return BindingsLoadResult::BadFile;
    }
    InputBindings checked = CheckedBindings(*parsed, lines, defaults.bindings, path.string());
    if (checked.empty()) {
        // a file that binds nothing would leave the game without a single control
        Log::Warning("Input: " + path.string() + " binds no input the game has; using the default bindings");
        return BindingsLoadResult::NoBindings;
    }
    Input::SetBindings(std::move(checked));
    return BindingsLoadResult::Loaded;
}

BindingsLoadResult LoadInputBindings(const DefaultBindings& defaults) {
    std::filesystem::path folder;
    try {
        // Path creates the folder when needed and throws if it cannot, and then the defaults still
        // have to be put in use here.
        folder = DataFolder::Path();
    } catch (const std::filesystem::filesystem_error& e) {
        Input::SetBindings(defaults.bindings);
        Log::Warning(std::string("Input: no data folder for the bindings: ") + e.what());
        return BindingsLoadResult::Unavailable;
    }
    return LoadInputBindings(folder, defaults);
}

bool SaveInputBindings(const std::filesystem::path& folder, const InputBindings& bindings, std::string* error) {
    // Done before the write, so the new controls work for this run even when the function returns
    // false.
    Input::SetBindings(bindings);
    const std::filesystem::path path = folder / kBindingsFileName;
    try {
        // Only a file that was read and does not parse is copied aside; a missing or well-formed
        // one is simply replaced. If the copy fails, the exception skips the write below, so the
        // player's text is still in its old place.
        if (std::optional<std::string> old = TryReadWholeFile(path); old && !InputBindings::Parse(*old, nullptr)) {
            std::filesystem::path kept = path;
            // Appended to the full file name, replacing the copy from an earlier save if there is
            // one.
            kept += ".bad";
            WriteFileAtomic(kept, *old);
            Log::Info("Input: kept the unreadable bindings file as " + kept.string());
        }
        // The title comes from the last load, so LoadInputBindings has to run before a save for
        // the file to carry it.
        WriteFileAtomic(path, bindings.ToText(LoadedDefaultBindings().title));
    } catch (const std::exception& e) {
        Log::Warning(std::string("Input: could not write the bindings: ") + e.what());
        if (error) *error = e.what();
        return false;
    }
    Log::Info("Input: wrote the bindings to " + path.string());
    return true;
}

bool SaveInputBindings(const InputBindings& bindings, std::string* error) {
    std::filesystem::path folder;
    try {
        folder = DataFolder::Path();
    } catch (const std::filesystem::filesystem_error& e) {
        // With no folder the other overload is never reached, so the bindings are put in use here
        // to keep the same promise: they apply now even if they cannot be kept.
        Input::SetBindings(bindings);
        Log::Warning(std::string("Input: no data folder for the bindings: ") + e.what());
        if (error) *error = e.what();
        return false;
    }
    return SaveInputBindings(folder, bindings, error);
}

}  // namespace ew
