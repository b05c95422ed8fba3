/*
 * Brackets a run: the constructor settles the data folder and opens the SQLite preference store in
 * it, and the destructor saves and detaches that store. Both change process-wide state, so
 * sessions must not overlap.
 */
#include "app/Session.h"

#include <filesystem>
#include <stdexcept>

#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

namespace ew::app {

Session::Session(const Options& options) {
    // The override must be set before DataFolder::Path() is asked for the folder.
    if (!options.dataDir.empty()) DataFolder::SetOverride(std::filesystem::absolute(options.dataDir));
    std::filesystem::path folder;
    try {
        folder = DataFolder::Path();
    } catch (const std::filesystem::filesystem_error& e) {
        throw std::runtime_error("cannot use the data folder " + DataFolder::Resolve().string() + ": " + e.what());
    }
    SetCurrentPreferenceStore(SqlitePreferenceStore::Open(folder / kPreferenceFileName));
}

Session::~Session() {
    CurrentPreferenceStore().Save();
    SetCurrentPreferenceStore(nullptr);
}

}  // namespace ew::app
