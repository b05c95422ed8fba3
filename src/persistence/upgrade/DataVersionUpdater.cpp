// The one-time data upgrade and its table of old unlocks.
#include "persistence/upgrade/DataVersionUpdater.h"

#include "engine/scene/Services.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "creatures/record/Creature.h"
#include "engine/fs/DataFolder.h"
#include "persistence/prefs/Serialization.h"

namespace DataVersionUpdater {
namespace {

using T = ew::BlockObj::BlockType;
using C = ew::BlockObj::BlockCategory;

// Carries a player's old progress over to the present unlock records. Install hands
// OnePointNineUpdate to Serialization as its upgrade hook. When called, it turns the screen if a
// hook is set, marks tutorials complete if an old world folder exists, recounts the unlocked
// creatures, and then unlocks blocks from the table below according to the number of videos
// watched. Each row lists the block kinds that one more video adds, paired with the category they
// are unlocked under.
constexpr UpgradeEntry kRow1[] = {{T::BaseBlue, C::Basic},    {T::AutumLeaves, C::Flower}, {T::GemBlue, C::Special},
                                  {T::Bark, C::Basic},        {T::GrassBlock, C::Basic},   {T::Gravel, C::Basic},
                                  {T::GravelGrass, C::Basic}, {T::Sand, C::Basic},         {T::Stone, C::Basic},
                                  {T::DoorBlue, C::House}};
constexpr UpgradeEntry kRow2[] = {
    {T::BaseBrown, C::Basic}, {T::Bluebell, C::Flower}, {T::GemGreen, C::Special}, {T::DoorGreen, C::House}};
constexpr UpgradeEntry kRow3[] = {
    {T::BaseGreen, C::Basic}, {T::Corn, C::Flower}, {T::GemOrange, C::Special}, {T::DoorPink, C::House}};
constexpr UpgradeEntry kRow4[] = {
    {T::BaseIndigo, C::Basic}, {T::Daffodil, C::Flower}, {T::GemPurple, C::Special}, {T::DoorPurple, C::House}};
constexpr UpgradeEntry kRow5[] = {
    {T::BaseOrange, C::Basic}, {T::Daisy, C::Flower}, {T::GemRed, C::Special}, {T::Door, C::House}};
constexpr UpgradeEntry kRow6[] = {
    {T::BasePeach, C::Basic}, {T::FlowerPlant, C::Flower}, {T::GemWhite, C::Special}, {T::DoorYellow, C::House}};
constexpr UpgradeEntry kRow7[] = {
    {T::BasePink, C::Basic}, {T::GrassPlant, C::Flower}, {T::Obsidian, C::Special}, {T::Fence, C::House}};
constexpr UpgradeEntry kRow8[] = {
    {T::BasePurple, C::Basic}, {T::CrosshatchPurple, C::Special}, {T::Leaves, C::Flower}, {T::HalfRoof, C::House}};
constexpr UpgradeEntry kRow9[] = {
    {T::BaseRed, C::Basic}, {T::CrosshatchRed, C::Special}, {T::Rose, C::Flower}, {T::Ladder, C::House}};
constexpr UpgradeEntry kRow10[] = {
    {T::BaseSilver, C::Basic}, {T::CrosshatchWhite, C::Special}, {T::Wheat, C::Flower}, {T::Stairs, C::House}};
constexpr UpgradeEntry kRow11[] = {{T::BaseYellow, C::Basic},
                                   {T::BrickBlue, C::Basic},
                                   {T::Fairy, C::Special},
                                   {T::Torch, C::House},
                                   {T::WallTorch, C::House}};
constexpr UpgradeEntry kRow12[] = {
    {T::BrickBrown, C::Basic}, {T::BrickGreen, C::Basic}, {T::MulticolourHor, C::Special}, {T::Trapdoor, C::House}};
// Rows differ in length, this one having six entries, so code reading them must go by the size of
// each row and not assume a fixed width.
constexpr UpgradeEntry kRow13[] = {{T::BrickIndigo, C::Basic}, {T::BrickOrange, C::Basic},
                                   {T::Roof, C::House},        {T::MulticolourVer, C::Special},
                                   {T::Rainbow, C::Special},   {T::ScaleBlack, C::Special}};
constexpr UpgradeEntry kRow14[] = {{T::BrickPeach, C::Basic},
                                   {T::BrickPink, C::Basic},
                                   {T::ScaleBlue, C::Special},
                                   {T::SparkleBlack, C::Special},
                                   {T::SparkleBlue, C::Special}};
constexpr UpgradeEntry kRow15[] = {{T::BrickPurple, C::Basic},
                                   {T::BrickRed, C::Basic},
                                   {T::ScaleGreen, C::Special},
                                   {T::SparkleGreen, C::Special},
                                   {T::SparkleIndigo, C::Special}};
constexpr UpgradeEntry kRow16[] = {{T::BrickSilver, C::Basic},
                                   {T::BrickYellow, C::Basic},
                                   {T::ScaleOrange, C::Special},
                                   {T::SparkleOrange, C::Special},
                                   {T::SparklePink, C::Special}};
constexpr UpgradeEntry kRow17[] = {{T::MetalBlue, C::Basic},
                                   {T::MetalBrown, C::Basic},
                                   {T::ScaleRed, C::Special},
                                   {T::SparklePurple, C::Special},
                                   {T::SparkleRed, C::Special}};
constexpr UpgradeEntry kRow18[] = {{T::Lava, C::Special},
                                   {T::MetalGreen, C::Basic},
                                   {T::MetalIndigo, C::Basic},
                                   {T::SparkleYellow, C::Special},
                                   {T::WoolBlack, C::Special}};
constexpr UpgradeEntry kRow19[] = {{T::CrosshatchBlue, C::Special},
                                   {T::MetalOrange, C::Basic},
                                   {T::MetalPeach, C::Basic},
                                   {T::WoolOrange, C::Special},
                                   {T::WoolRed, C::Special}};
constexpr UpgradeEntry kRow20[] = {{T::CrosshatchBrown, C::Special},
                                   {T::MetalPink, C::Basic},
                                   {T::MetalPurple, C::Basic},
                                   {T::WoolBlue, C::Special},
                                   {T::WoolYellow, C::Special}};
constexpr UpgradeEntry kRow21[] = {{T::CrosshatchBurgundy, C::Special},
                                   {T::MetalRed, C::Basic},
                                   {T::MetalSilver, C::Basic},
                                   {T::MetalYellow, C::Basic},
                                   {T::Crate, C::Basic}};
constexpr UpgradeEntry kRow22[] = {{T::CrosshatchGreen, C::Special},
                                   {T::Glass, C::Basic},
                                   {T::SandBrick, C::Basic},
                                   {T::SandCobble, C::Basic},
                                   {T::StoneBrick, C::Basic}};
constexpr UpgradeEntry kRow23[] = {
    {T::CrosshatchJade, C::Special}, {T::StoneCobble, C::Basic}, {T::Wood, C::Basic}, {T::Poop, C::Special}};
// The last row: a count above 24 unlocks nothing beyond what 24 does.
constexpr UpgradeEntry kRow24[] = {{T::CrosshatchOrange, C::Special}, {T::CrosshatchPink, C::Special}};

// Thresholds must stay in ascending order, because the update stops at the first row it has not
// reached; a lower threshold placed after a higher one could be skipped. Rows add up: a count of 3
// takes rows 1 to 3, which is 10 + 4 + 4 = 18 entries, and 24 takes all 112.
constexpr UpgradeRow kTable[] = {
    {1, kRow1},   {2, kRow2},   {3, kRow3},   {4, kRow4},   {5, kRow5},   {6, kRow6},   {7, kRow7},   {8, kRow8},
    {9, kRow9},   {10, kRow10}, {11, kRow11}, {12, kRow12}, {13, kRow13}, {14, kRow14}, {15, kRow15}, {16, kRow16},
    {17, kRow17}, {18, kRow18}, {19, kRow19}, {20, kRow20}, {21, kRow21}, {22, kRow22}, {23, kRow23}, {24, kRow24},
};

// What turns the screen, as the running game installed it (its engine's services).
struct OrientationTurn {
    // Wrapping the function in a struct of its own gives it a distinct type to be looked up by in
    // the services. An empty function means there is nothing to call.
    std::function<void()> hook;
};
// Returns a reference, so the setter and the update work on the same slot. The slot belongs to
// whichever Services object is current at the time of the call.
std::function<void()>& OrientationHook() { return ew::Services::Current().Get<OrientationTurn>().hook; }

// Only looks and creates nothing, so asking cannot itself make the folder appear. With the
// error_code overload, a missing folder or a failed check comes back as false instead of throwing.
bool OldWorldExists() {
    std::error_code ec;
    std::filesystem::path folder = ew::DataFolder::Path() / std::string(Serialization::saveFolderName) / "world61";
    return std::filesystem::is_directory(folder, ec);
}

}  // namespace

// The view points at a constant table with static storage, so callers may keep it for the whole
// run.
std::span<const UpgradeRow> UpgradeTable() {
    return kTable;
}

// Replaces any hook set before; passing an empty function switches the turn off.
void SetScreenOrientationHook(std::function<void()> hook) {
    OrientationHook() = std::move(hook);
}

// The steps before the block table do not depend on videosWatched, so they also run for a player
// who has watched none.
void OnePointNineUpdate(int videosWatched) {
    if (OrientationHook())
        OrientationHook()();

    // The flags are only ever set to true here; without the old folder they keep whatever value
    // they had.
    if (OldWorldExists()) {
        Serialization::SetBool(Serialization::keys::ControlsTutorialComplete, true);
        Serialization::SetBool(Serialization::keys::DragonTutorialComplete, true);
    }

    int unlocked = 0;
    // The cast relies on the creature types being numbered from 0 without gaps up to
    // kCreatureTypeCount - 1. A type numbered outside that range would be missed by the count.
    for (int i = 0; i < ew::Creature::kCreatureTypeCount; ++i) {
        if (Serialization::GetCreatureUnlocked(static_cast<ew::Creature::CreatureType>(i)))
            ++unlocked;
    }
    // The total is counted afresh from the individual flags and overwrites the stored one, so
    // running this again with the same flags gives the same number.
    Serialization::SetNumberCreaturedUnlocked(unlocked);

    // Zero and negative counts reach no row, the lowest threshold being 1.
    if (videosWatched < 1)
        return;
    // Goes through every row up to the count, not just the matching one: with 2 videos, rows 1 and
    // 2 are applied and the loop breaks at threshold 3.
    for (const UpgradeRow& row : kTable) {
        if (videosWatched < row.threshold)
            break;
        for (const UpgradeEntry& e : row.entries) {
            // Built anew for each entry, so nothing set for one block carries over to the next.
            ew::BlockObj entry;  // a bare catalogue entry: just the kind and the counted category
            entry.type = e.type;
            entry.category = e.category;
            Serialization::SetBlockUnlocked(entry, true);
        }
    }
}

// Just passes the function on; when it runs, and with which video count, is up to Serialization. A
// screen hook has to be set before that moment to be used.
void Install() {
    Serialization::SetUpgradeHook(&OnePointNineUpdate);
}

}  // namespace DataVersionUpdater
