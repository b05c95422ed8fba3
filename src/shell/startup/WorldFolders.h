// The worlds of the data folder, as the start screen lists and changes them. A world is a folder
// of the save folder (voxelGameSaves/NAME) and its player's place in the preference store
// ("Player" + NAME + "x"/"y"/"z"). The default world, world2, is always listed first, saved or
// not; the others follow by name. Only folders whose name is one safe path segment count
// (world/WorldName.h): the game could not load the others, so they are not offered.
//
// Deleting a world never erases it: its folder moves to the data folder's "trash" folder, under
// its name and the time of the move (world-YYYYMMDDTHHMMSSZ), where the player can still find it;
// its player's place is forgotten. Renaming moves the folder and the player's place with it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace shell {

inline constexpr const char* kDefaultWorldName = "world2";
inline constexpr const char* kTrashFolderName = "trash";

enum class WorldProblem {
    None,
    Empty,          // no name given
    TooLong,        // more than 64 characters
    BadCharacters,  // anything but letters, digits, '-' and '_'
    Exists,         // a world of that name is there already
    Failed,         // the file system refused (the detail is logged)
};

// What the start screen tells the player about a problem (Chinese, shown through Tr).
const char* WorldProblemText(WorldProblem problem);

class WorldFolders {
public:
    // The worlds kept under `dataFolder` (its voxelGameSaves and trash folders).
    explicit WorldFolders(std::filesystem::path dataFolder);
    // The same for the game's data folder (DataFolder::Path()).
    static WorldFolders InDataFolder();

    std::vector<std::string> List() const;
    bool Exists(const std::string& name) const;

    // Whether `name` may be given to a new or renamed world.
    WorldProblem CheckNewName(const std::string& name) const;
    WorldProblem Create(const std::string& name);
    // A world that was never saved (the default before its first save) gets the new name's
    // folder, so the renamed world is listed under it at once.
    WorldProblem Rename(const std::string& from, const std::string& to);
    // Moves the world's folder to the trash; `movedTo` tells where. A world never saved has
    // nothing to move, and only its player's place goes.
    WorldProblem Trash(const std::string& name, std::filesystem::path* movedTo = nullptr);

    std::filesystem::path saves() const;
    std::filesystem::path trash() const;

private:
    std::filesystem::path data_;
};

}  // namespace shell
