// The preference facade; see Serialization.h for the key table and conventions.
#include "persistence/prefs/Serialization.h"

#include "engine/scene/Services.h"

#include <array>
#include <utility>

#include "engine/prefs/PreferenceStore.h"
#include "persistence/prefs/KeyScramble.h"

namespace Serialization {
namespace {

// Reads and writes the game's preferences as typed values in whichever store is current at the
// time of the call. The named operations work out their key and then go through the plain typed
// accessors, which with SavePrefs are the only code here that touches the store. The secure
// operations scramble the key first and use the same accessors. Counters are raised by a read
// followed by a separate write, so two overlapping calls could lose a step.
ew::PreferenceStore& Store() { return ew::CurrentPreferenceStore(); }

// The upgrade the running game installed (its engine's services).
struct InstalledUpgrade {
    UpgradeHook hook;
};
UpgradeHook& Hook() { return ew::Services::Current().Get<InstalledUpgrade>().hook; }

// The video counter key of each real category.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kVideoKeys = {{
    {"Basic", "basicvideos"},
    {"Special", "specialvideos"},
    {"Flower", "flowervideos"},
    {"House", "housevideos"},
}};

std::string_view VideoKeyFor(std::string_view categoryKey) {
    for (const auto& [category, key] : kVideoKeys) {
        if (category == categoryKey) return key;
    }
    // An empty key tells the callers that the category has no counter of its own, as with "None".
    return {};
}

}  // namespace

// --- plain typed access ---

void SetBool(std::string_view val, bool flag) { Store().SetInt(val, flag ? 1 : 0); }
// The default goes through the same test as a stored number, so a missing key gives back exactly
// defaultVal.
bool GetBool(std::string_view val, bool defaultVal) { return Store().GetInt(val, defaultVal ? 1 : 0) == 1; }
void SetInt(std::string_view val, int num) { Store().SetInt(val, num); }
int GetInt(std::string_view val, int defaultVal) { return Store().GetInt(val, defaultVal); }
void SetFloat(std::string_view val, float num) { Store().SetFloat(val, num); }
float GetFloat(std::string_view val, float defaultVal) { return Store().GetFloat(val, defaultVal); }
void SetString(std::string_view val, std::string_view text) { Store().SetString(val, text); }
std::string GetString(std::string_view val, std::string_view defaultVal) { return Store().GetString(val, defaultVal); }

// --- dragon kinds ---

int GetNumberCreaturesUnlocked() { return GetInt(keys::Creatures, 0); }
void SetNumberCreaturedUnlocked(int val) { SetInt(keys::Creatures, val); }

bool GetCreatureUnlockedByKey(std::string_view kindKey) { return GetInt(kindKey, 0) == 1; }

void SetCreatureUnlockedByKey(std::string_view kindKey, bool flag) {
    SetBool(kindKey, flag);
    SetNumberCreaturedUnlocked(GetNumberCreaturesUnlocked() + 1);
}

// --- block kinds ---

bool GetBlockUnlocked(std::string_view typeKey, bool defaultVal) { return GetBool(typeKey, defaultVal); }

void SetBlockUnlocked(std::string_view typeKey, std::string_view categoryKey, bool flag) {
    // Leaving early keeps a repeated unlock from counting twice: with "Basic" at 4, unlocking one
    // of its kinds makes it 5, and doing so again leaves 5.
    if (GetBlockUnlocked(typeKey, false)) return;
    SetInt(categoryKey, GetBlocksInCategoryUnlocked(categoryKey, 0) + 1);
    SetBool(typeKey, flag);
}

int GetBlocksInCategoryUnlocked(std::string_view categoryKey, int defaultVal) { return GetInt(categoryKey, defaultVal); }

// --- video counters ---

int GetVideosWatched(std::string_view categoryKey) {
    std::string_view key = VideoKeyFor(categoryKey);
    // An unknown category reads as 0, the same as a counter that was never written.
    return key.empty() ? 0 : GetInt(key, 0);
}

void SetVideosWatched(int amount, std::string_view categoryKey) {
    if (std::string_view key = VideoKeyFor(categoryKey); !key.empty()) {
        SetInt(key, amount);
        return;
    }
    // Any other name without a counter is ignored, so a misspelt category changes nothing.
    if (categoryKey != "None") return;
    // The block menu's start-up form: set every counter that has not really started yet.
    for (std::string_view key : {"basicvideos", "housevideos", "flowervideos", "specialvideos"}) {
        // The default of 1 makes a missing counter pass the test. Missing, 0 and 1 all become
        // amount, while 2 or more is kept.
        if (GetInt(key, 1) <= 1) SetInt(key, amount);
    }
}

int OldGetVideosWatched() { return GetInt(keys::OldVideos, 0); }

// --- player position ---

std::string PlayerPosKey(std::string_view worldName, char axis) {
    // World "Alpha" with axis 'x' gives "PlayerAlphax". Saved positions are found by this exact
    // text, so changing its order or parts loses them.
    std::string key(playerId);
    key.append(worldName);
    key.push_back(axis);
    return key;
}

void SavePlayerPos(const ew::Vector3& position, std::string_view worldName) {
    SetFloat(PlayerPosKey(worldName, 'x'), position.x);
    SetFloat(PlayerPosKey(worldName, 'y'), position.y);
    SetFloat(PlayerPosKey(worldName, 'z'), position.z);
}

ew::Vector3 GetPlayerPos(std::string_view worldName) {
    // Each axis falls back by itself, so a world with no saved position gives (0, 100, 10).
    return {GetFloat(PlayerPosKey(worldName, 'x'), 0.0f), GetFloat(PlayerPosKey(worldName, 'y'), 100.0f),
            GetFloat(PlayerPosKey(worldName, 'z'), 10.0f)};
}

// --- settings and flags ---

void SaveSettings(bool soundOn, int quality, float sensitivity) {
    SetInt(keys::Quality, quality);
    SetBool(keys::SoundOn, soundOn);
    SetFloat(keys::Sensitivity, sensitivity);
}

bool GetSoundOn() { return GetBool(keys::SoundOn, true); }
int GetQuality() { return GetInt(keys::Quality, -1); }
float GetSensitivity() { return GetFloat(keys::Sensitivity, 2.0f); }
bool GetRated() { return GetBool(keys::Rated, false); }
void SetRated() { SetInt(keys::Rated, 1); }

// --- secure access ---

void SetBoolSecure(std::string_view val, bool flag) { SetBool(KeyScramble::ScrambleStringFlip(val), flag); }
bool GetBoolSecure(std::string_view val, bool defaultVal) {
    return GetBool(KeyScramble::ScrambleStringFlip(val), defaultVal);
}

// Only the key is scrambled; the text itself is stored as given.
void SetStringSecure(std::string_view id, std::string_view val) { SetString(KeyScramble::ScrambleStringFlip(id), val); }
std::string GetStringSecure(std::string_view id, std::string_view defaultVal) {
    return GetString(KeyScramble::ScrambleStringFlip(id), defaultVal);
}

void SetIntSecure(std::string_view val, int num) {
    SetInt(KeyScramble::ScrambleStringFlip(val), num);
    // For 12 the scrambled key holds the integer 12 and the plain key holds the text "-.". Both
    // must be written together, or the next read rejects the number.
    SetString(val, KeyScramble::ScrambleStringFlip(std::to_string(num)));
}

int GetIntSecure(std::string_view val, int defaultVal) {
    int num = GetInt(KeyScramble::ScrambleStringFlip(val), 0);
    std::string guard = GetString(val, "");
    // The number is scrambled again and compared, because clamping means a scramble cannot in
    // general be undone. If 12 was stored and the integer was then changed to 13, this yields ".."
    // against the guard "-.", and the caller gets defaultVal.
    return KeyScramble::ScrambleStringFlip(std::to_string(num)) == guard ? num : defaultVal;
}

// --- persistence and upgrade ---

void SavePrefs() { Store().Save(); }

// Replaces any earlier hook; an empty function removes it.
void SetUpgradeHook(UpgradeHook hook) { Hook() = std::move(hook); }

const UpgradeHook& InstalledUpgradeHook() { return Hook(); }

void UpdateSaveData() {
    if (GetInt(keys::UpgradeDone, 0) == 1) return;
    SetInt(keys::UpgradeDone, 1);
    // Calling an empty std::function throws, hence the test. The flag is already set by now, so a
    // hook must be installed before the first call to UpdateSaveData; one installed later finds
    // the upgrade marked as done and is not run.
    if (Hook()) Hook()(OldGetVideosWatched());
}

}  // namespace Serialization
