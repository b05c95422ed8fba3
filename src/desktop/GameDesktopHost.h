// The desktop host set up for this game: its rewarded placements, its data folders, the return
// to the start screen and the erase confirmation as a message box.
#pragma once

#include <memory>
#include <string>

namespace ew {
class DesktopHost;
class Engine;

// Installs the desktop host for this game: rewarded placements, the save folder as the data an
// erase removes, the return to `startSceneName`, and the erase confirmation as a message box.
// Also tells the engine the machine's memory size. Call once, before the first scene starts.
std::shared_ptr<DesktopHost> InstallGameDesktopHost(Engine& engine, const std::string& startSceneName);

}  // namespace ew
