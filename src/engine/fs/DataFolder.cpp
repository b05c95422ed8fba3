// Resolution and creation of the persistent data folder; see DataFolder.h.
#include "engine/fs/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace ew {
namespace {

constexpr const char* kAppFolder = "emberwild";

struct State {
    std::mutex mutex;
    std::filesystem::path overridePath;
};

State& GetState() {
    static State state;
    return state;
}

std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir) {
        return result->pw_dir;
    }
    // No home at all (a bare container): keep data beside the working directory.
    return std::filesystem::current_path();
}

}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        std::filesystem::path p(xdg);
        if (p.is_absolute()) return p / kAppFolder;
    }
    return HomeDirectory() / ".local" / "share" / kAppFolder;
}

std::filesystem::path DataFolder::Resolve() {
    {
        std::lock_guard lock(GetState().mutex);
        if (!GetState().overridePath.empty()) return GetState().overridePath;
    }
    return DefaultPath();
}

std::filesystem::path DataFolder::Path() {
    std::filesystem::path folder = Resolve();
    std::filesystem::create_directories(folder);
    return folder;
}

void DataFolder::SetOverride(const std::filesystem::path& folder) {
    std::lock_guard lock(GetState().mutex);
    // Made absolute now so that a later change of working directory cannot move it.
    GetState().overridePath = folder.empty() ? std::filesystem::path() : std::filesystem::absolute(folder);
}

bool DataFolder::HasOverride() {
    std::lock_guard lock(GetState().mutex);
    return !GetState().overridePath.empty();
}

}  // namespace ew
