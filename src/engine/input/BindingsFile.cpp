// Loading the bindings file, or writing it with the game's defaults on the first run.
#include "engine/input/BindingsFile.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/fs/FileIO.h"
#include "engine/input/Input.h"

namespace ew {

const char* BindingsLoadResultName(BindingsLoadResult result) {
    switch (result) {
        case BindingsLoadResult::Loaded: return "Loaded";
        case BindingsLoadResult::WroteDefaults: return "WroteDefaults";
        case BindingsLoadResult::BadFile: return "BadFile";
        case BindingsLoadResult::Unavailable: return "Unavailable";
    }
    return "Unavailable";
}

BindingsLoadResult LoadInputBindings(const std::filesystem::path& folder, const DefaultBindings& defaults) {
    const std::filesystem::path path = folder / kBindingsFileName;
    Input::SetBindings(defaults.bindings);
    std::error_code ec;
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
    std::optional<InputBindings> parsed = InputBindings::Parse(*text, &error);
    if (!parsed) {
        Log::Warning("Input: " + path.string() + ": " + error + "; using the default bindings");
        return BindingsLoadResult::BadFile;
    }
    Input::SetBindings(std::move(*parsed));
    return BindingsLoadResult::Loaded;
}

BindingsLoadResult LoadInputBindings(const DefaultBindings& defaults) {
    std::filesystem::path folder;
    try {
        folder = DataFolder::Path();
    } catch (const std::filesystem::filesystem_error& e) {
        Input::SetBindings(defaults.bindings);
        Log::Warning(std::string("Input: no data folder for the bindings: ") + e.what());
        return BindingsLoadResult::Unavailable;
    }
    return LoadInputBindings(folder, defaults);
}

}  // namespace ew
