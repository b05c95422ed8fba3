// The game's one facade over the preference store: named operations for the keys that carry game
// meaning, thin typed wrappers for the rest, the "secure" family that hides a key's name and
// guards an integer against hand edits, and the entry to the one-time data upgrade.
//
// Every operation acts on ew::CurrentPreferenceStore() at once; nothing is cached here.
//
// Key table (kind, default on read):
//   "SoundOn" flag 1 | "Quality" int -1 | "Sensitivity" float 2.0 | "Chunk Distance Divider" float 1.0
//   "Rated" flag 0 | "creatures" int 0 | each creature kind name: flag 0 | each block kind name: flag
//   (caller's default) | "Basic" "Special" "Flower" "House": int (caller's default)
//   "basicvideos" "specialvideos" "flowervideos" "housevideos" int 0 | "videos" int 0 (old versions)
//   "Played 1.9 Updatez" flag 0 | "ControlsTutorialComplete" "DragonTutorialComplete" flags
//   "SpawnComplete" flag 0 | "Level Load" float | "timesincedragon" text "dragontime"
//   "Player" + world name + "x" / "y" / "z" float 0 / 100 / 10
//
// A flag is an integer: 1 is true, anything else (or absence) false unless the read's default is
// true. Unlock flags and category counters are keyed by enumerator names exactly as declared.
//
// The block and creature operations take the game's own types, which live in higher folders:
// they are templates that use only `entry.type` and `entry.category` of a catalogue entry and
// the enumeration's `const char* EnumName(E)` (found by argument-dependent lookup; a value with no
// name is keyed by its decimal text). Each has a core form taking key strings.
//
// The save-file operations of the same facade are declared under this namespace by the save-file
// library, which builds on this one.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/math/MathUtil.h"

namespace Serialization {

inline constexpr std::string_view saveFolderName = "voxelGameSaves";
inline constexpr std::string_view playerId = "Player";

// The fixed keys.
namespace keys {
inline constexpr std::string_view SoundOn = "SoundOn";
inline constexpr std::string_view Quality = "Quality";
inline constexpr std::string_view Sensitivity = "Sensitivity";
inline constexpr std::string_view ChunkDistanceDivider = "Chunk Distance Divider";
inline constexpr std::string_view Rated = "Rated";
inline constexpr std::string_view Creatures = "creatures";
inline constexpr std::string_view OldVideos = "videos";
inline constexpr std::string_view UpgradeDone = "Played 1.9 Updatez";
inline constexpr std::string_view ControlsTutorialComplete = "ControlsTutorialComplete";
inline constexpr std::string_view DragonTutorialComplete = "DragonTutorialComplete";
inline constexpr std::string_view SpawnComplete = "SpawnComplete";
inline constexpr std::string_view LevelLoad = "Level Load";
inline constexpr std::string_view TimeSinceDragon = "timesincedragon";
}  // namespace keys

// --- enumerator names as keys ---

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    { EnumName(e) } -> std::convertible_to<const char*>;
};

template <NamedEnum E>
std::string EnumKey(E value) {
    if (const char* name = EnumName(value)) return name;
    using U = std::underlying_type_t<E>;
    if constexpr (std::is_signed_v<U>) return std::to_string(static_cast<long long>(static_cast<U>(value)));
    else return std::to_string(static_cast<unsigned long long>(static_cast<U>(value)));
}

template <class T>
concept BlockEntry = requires(const T& o) {
    requires NamedEnum<std::remove_cvref_t<decltype(o.type)>>;
    requires NamedEnum<std::remove_cvref_t<decltype(o.category)>>;
};

// --- plain typed access ---

void SetBool(std::string_view val, bool flag);
bool GetBool(std::string_view val, bool defaultVal);
void SetInt(std::string_view val, int num);
int GetInt(std::string_view val, int defaultVal);
void SetFloat(std::string_view val, float num);
float GetFloat(std::string_view val, float defaultVal);
void SetString(std::string_view val, std::string_view text);
std::string GetString(std::string_view val, std::string_view defaultVal);

// --- dragon kinds ---

int GetNumberCreaturesUnlocked();
void SetNumberCreaturedUnlocked(int val);

// Core forms by key: the stored flag only, without the always-unlocked first kinds.
bool GetCreatureUnlockedByKey(std::string_view kindKey);
// Writes the flag, then "creatures" + 1. The caller has checked that the kind was locked.
void SetCreatureUnlockedByKey(std::string_view kindKey, bool flag);

// The first three kinds (values 0, 1, 2 compared as unsigned) are unlocked without a read.
template <NamedEnum CreatureTypeT>
bool GetCreatureUnlocked(CreatureTypeT type) {
    using U = std::make_unsigned_t<std::underlying_type_t<CreatureTypeT>>;
    if (static_cast<U>(type) <= 2u) return true;
    return GetCreatureUnlockedByKey(EnumKey(type));
}

template <NamedEnum CreatureTypeT>
void SetCreatureUnlocked(CreatureTypeT type, bool flag) {
    if (GetCreatureUnlocked(type)) return;
    SetCreatureUnlockedByKey(EnumKey(type), flag);
}

// --- block kinds ---

bool GetBlockUnlocked(std::string_view typeKey, bool defaultVal);
// If the kind is not unlocked yet: category counter + 1, then the kind's flag.
void SetBlockUnlocked(std::string_view typeKey, std::string_view categoryKey, bool flag);
int GetBlocksInCategoryUnlocked(std::string_view categoryKey, int defaultVal);

template <BlockEntry BlockObjT>
bool GetBlockUnlocked(const BlockObjT& blockObj, bool defaultVal) {
    return GetBlockUnlocked(EnumKey(blockObj.type), defaultVal);
}

template <BlockEntry BlockObjT>
void SetBlockUnlocked(const BlockObjT& blockObj, bool flag) {
    SetBlockUnlocked(EnumKey(blockObj.type), EnumKey(blockObj.category), flag);
}

template <NamedEnum BlockCategoryT>
int GetBlocksInCategoryUnlocked(BlockCategoryT category, int defaultVal) {
    return GetBlocksInCategoryUnlocked(EnumKey(category), defaultVal);
}

// --- video counters (by category name: "Basic", "Special", "Flower", "House", "None") ---

int GetVideosWatched(std::string_view categoryKey);
void SetVideosWatched(int amount, std::string_view categoryKey);
int OldGetVideosWatched();

template <NamedEnum BlockCategoryT>
int GetVideosWatched(BlockCategoryT category) {
    return GetVideosWatched(EnumKey(category));
}

template <NamedEnum BlockCategoryT>
void SetVideosWatched(int amount, BlockCategoryT category) {
    SetVideosWatched(amount, EnumKey(category));
}

// --- player position ---

std::string PlayerPosKey(std::string_view worldName, char axis);
void SavePlayerPos(const ew::Vector3& position, std::string_view worldName);
ew::Vector3 GetPlayerPos(std::string_view worldName);

template <class WorldT>
    requires requires(const WorldT& w) { std::string_view(w.worldName); }
void SavePlayerPos(const ew::Vector3& position, const WorldT& world) {
    SavePlayerPos(position, std::string_view(world.worldName));
}

template <class WorldT>
    requires requires(const WorldT& w) { std::string_view(w.worldName); }
ew::Vector3 GetPlayerPos(const WorldT& world) {
    return GetPlayerPos(std::string_view(world.worldName));
}

// --- settings and flags ---

void SaveSettings(bool soundOn, int quality, float sensitivity);
bool GetSoundOn();
int GetQuality();
float GetSensitivity();
bool GetRated();
void SetRated();

// --- secure access: key names scrambled with ScrambleStringFlip ---

void SetBoolSecure(std::string_view val, bool flag);
bool GetBoolSecure(std::string_view val, bool defaultVal);
void SetStringSecure(std::string_view id, std::string_view val);
std::string GetStringSecure(std::string_view id, std::string_view defaultVal);
// The integer under the scrambled key, and the scrambled decimal text of it under the plain key.
void SetIntSecure(std::string_view val, int num);
// The integer if both halves agree; `defaultVal` if either was changed or is missing.
int GetIntSecure(std::string_view val, int defaultVal);

// --- persistence and upgrade ---

// Makes every value durable now.
void SavePrefs();

// The one-time upgrade of stored data, given the old single video counter. Filled in by the
// data-upgrade code for the running game (kept in its engine's services); until then
// UpdateSaveData only records that the upgrade has run.
using UpgradeHook = std::function<void(int oldVideosWatched)>;
void SetUpgradeHook(UpgradeHook hook);
// The upgrade installed in the running game (empty when none is).
const UpgradeHook& InstalledUpgradeHook();

// Once per installation: writes "Played 1.9 Updatez" = 1 first (so an interrupted upgrade is not
// retried), then runs the upgrade hook with OldGetVideosWatched().
void UpdateSaveData();

}  // namespace Serialization
