/*
 * Carries out changes to worlds as folder operations followed by edits of the preference store.
 * Create, Rename and Trash check names before joining them to a path, and touch the player's place
 * only once the folder step has succeeded, so a refused step leaves the stored place alone. The
 * object keeps nothing but the data path, so each call looks at the disk anew.
 */
#include "shell/startup/WorldFolders.h"

#include <algorithm>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/fs/DataFolder.h"
#include "engine/prefs/PreferenceStore.h"
#include "persistence/prefs/Serialization.h"
#include "world/WorldName.h"

namespace shell {
namespace fs = std::filesystem;

namespace {

constexpr char kAxes[] = {'x', 'y', 'z'};

// The player's place in a world is kept under three keys; a world's keys go with its folder.
void ForgetPlayerPlace(const std::string& world) {
    for (char axis : kAxes)
        ew::CurrentPreferenceStore().DeleteKey(Serialization::PlayerPosKey(world, axis));
}

void MovePlayerPlace(const std::string& from, const std::string& to) {
    ew::PreferenceStore& store = ew::CurrentPreferenceStore();
    ForgetPlayerPlace(to);  // a name given before and deleted must not bring back an old place
    for (char axis : kAxes) {
        const std::string oldKey = Serialization::PlayerPosKey(from, axis);
        // A coordinate that was never stored stays absent under the new name instead of turning
        // into a stored 0.
        if (!store.HasKey(oldKey))
            continue;
        store.SetFloat(Serialization::PlayerPosKey(to, axis), store.GetFloat(oldKey, 0));
        store.DeleteKey(oldKey);
    }
}

// The stamp has 16 characters: eight for the date, T, six for the time and Z, which fits the
// buffer with its closing zero.
std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

WorldProblem Failed(const std::string& what, const std::error_code& ec) {
    ew::Log::Warning("Worlds: " + what + ": " + ec.message());
    return WorldProblem::Failed;
}

}  // namespace

const char* WorldProblemText(WorldProblem problem) {
    switch (problem) {
        case WorldProblem::None:
            return "";
        case WorldProblem::Empty:
            return "请输入世界的名字。";
        case WorldProblem::TooLong:
            return "名字最多 64 个字符。";
        case WorldProblem::BadCharacters:
            return "名字只能包含英文字母、数字、- 和 _。";
        case WorldProblem::Exists:
            return "已经有同名的世界了。";
        case WorldProblem::Failed:
            return "无法更改世界文件夹。";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "";
}

WorldFolders::WorldFolders(fs::path dataFolder) : data_(std::move(dataFolder)) {}

WorldFolders WorldFolders::InDataFolder() {
    return WorldFolders(ew::DataFolder::Path());
}

fs::path WorldFolders::saves() const {
    return data_ / std::string(Serialization::saveFolderName);
}

fs::path WorldFolders::trash() const {
    return data_ / kTrashFolderName;
}

std::vector<std::string> WorldFolders::List() const {
    std::vector<std::string> others;
    std::error_code ec;
    // If the save folder is missing or cannot be read, ec is set and the loop ends, leaving just
    // the default world. The separate typeError lets one unreadable entry be skipped without
    // ending the listing.
    for (fs::directory_iterator it(saves(), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_directory(typeError))
            continue;
        const std::string name = it->path().filename().string();
        if (name != kDefaultWorldName && ew::IsSafeWorldName(name))
            others.push_back(name);
    }
    std::sort(others.begin(), others.end());
    // Inserted after the sort so that it stays first: folders b, world2 and a give world2, a, b.
    others.insert(others.begin(), kDefaultWorldName);
    return others;
}

bool WorldFolders::Exists(const std::string& name) const {
    // The default name counts as taken even with no folder on disk, so Create refuses it.
    if (name == kDefaultWorldName)
        return true;
    std::error_code ec;
    return ew::IsSafeWorldName(name) && fs::is_directory(saves() / name, ec);
}

// The order of the tests picks the message: a name that is both too long and badly spelled is
// reported as TooLong. Exists comes last, as it is the one test that may read the disk.
WorldProblem WorldFolders::CheckNewName(const std::string& name) const {
    if (name.empty())
        return WorldProblem::Empty;
    if (name.size() > ew::kMaxWorldNameLength)
        return WorldProblem::TooLong;
    if (!ew::IsSafeWorldName(name))
        return WorldProblem::BadCharacters;
    if (Exists(name))
        return WorldProblem::Exists;
    return WorldProblem::None;
}

WorldProblem WorldFolders::Create(const std::string& name) {
    if (WorldProblem p = CheckNewName(name); p != WorldProblem::None)
        return p;
    std::error_code ec;
    fs::create_directories(saves() / name, ec);
    if (ec)
        return Failed("could not make the folder of " + name, ec);
    // Keys left from an earlier world of this name would otherwise give the new world an old
    // player position.
    ForgetPlayerPlace(name);
    ew::Log::Info("Worlds: made " + name);
    return WorldProblem::None;
}

WorldProblem WorldFolders::Rename(const std::string& from, const std::string& to) {
    if (!ew::IsSafeWorldName(from))
        return WorldProblem::BadCharacters;
    if (WorldProblem p = CheckNewName(to); p != WorldProblem::None)
        return p;
    std::error_code ec;
    const fs::path source = saves() / from;
    if (fs::is_directory(source, ec)) {
        fs::rename(source, saves() / to, ec);
        if (ec)
            return Failed("could not rename " + from + " to " + to, ec);
    } else {
        fs::create_directories(saves() / to, ec);
        if (ec)
            return Failed("could not make the folder of " + to, ec);
    }
    MovePlayerPlace(from, to);
    ew::Log::Info("Worlds: renamed " + from + " to " + to);
    return WorldProblem::None;
}

WorldProblem WorldFolders::Trash(const std::string& name, fs::path* movedTo) {
    if (!ew::IsSafeWorldName(name))
        return WorldProblem::BadCharacters;
    std::error_code ec;
    const fs::path source = saves() / name;
    if (fs::is_directory(source, ec)) {
        fs::create_directories(trash(), ec);
        if (ec)
            return Failed("could not make the trash folder", ec);
        fs::path target = trash() / (name + "-" + UtcStamp());
        // Two moves of one world within the same second would collide, so the second gets -2 after
        // its stamp, the next -3. The stamp is taken again on each turn.
        for (int n = 2; fs::exists(target, ec); ++n)
            target = trash() / (name + "-" + UtcStamp() + "-" + std::to_string(n));
        fs::rename(source, target, ec);
        if (ec)
            return Failed("could not move " + name + " to the trash", ec);
        // Written only when a folder was really moved; for a world never saved the caller's path
        // stays as it was.
        if (movedTo)
            *movedTo = target;
        ew::Log::Info("Worlds: moved " + name + " to " + target.string());
    }
    ForgetPlayerPlace(name);
    return WorldProblem::None;
}

}  // namespace shell
