// The persistent data folder: where preferences, worlds and creature files live between runs.
//
// By default it is the XDG data home ($XDG_DATA_HOME when it is set to an absolute path, else
// $HOME/.local/share, else the home directory from the user database) joined with "emberwild".
// The runner's --data-dir replaces it for the whole process (tests and reproductions use a fresh
// folder). The folder is created, with its parents, the first time Path() is asked for it.
#pragma once

#include <filesystem>

namespace ew {

class DataFolder {
public:
    // The folder, created if missing. Throws std::filesystem::filesystem_error when it cannot
    // be created (the caller decides whether that is fatal).
    static std::filesystem::path Path();

    // The folder without touching the disk.
    static std::filesystem::path Resolve();

    // The default location from the environment, ignoring any override.
    static std::filesystem::path DefaultPath();

    // Replaces the folder for the rest of the run; an empty path restores the default.
    static void SetOverride(const std::filesystem::path& folder);
    static bool HasOverride();
};

}  // namespace ew
