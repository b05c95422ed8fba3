// The persistent record of one creature: its kind, shown name, happiness and the cell it was
// saved at. The creature file stores these records (see persistence/saves); the controllers and
// the manager that move creatures around build on this and live above it in src/creatures.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "world/WorldPos.h"

namespace ew {

class Creature {
public:
    // Also the keys of the unlock flags: keep names and values as declared.
    enum class CreatureType : std::int32_t {
        VivevDragon = 0,
        AquaDragon = 1,
        BananaDragon = 2,
        BlueDragon = 3,
        BlueOrangeDragon = 4,
        DarkPurpleDragon = 5,
        DarkRedDragon = 6,
        GreenDragon = 7,
        LightBlueDragon = 8,
        LightPinkDragon = 9,
        LimeDragon = 10,
        OrangeDragon = 11,
        PeachDragon = 12,
        PinkDragon = 13,
        PurpleDragon = 14,
        RainbowDragon = 15,
        RedDragon = 16,
        RedBlackDragon = 17,
        VioletDragon = 18,
        WhiteDragon = 19,
        YellowDragon = 20,
    };
    static constexpr int kCreatureTypeCount = 21;

    // Per minute, not per second: OnUpdate takes off happinessLostPerSecond / 60 each second.
    // The decay is summed in double precision (see OnUpdate), so it does not depend on the
    // frame rate.
    static constexpr float happinessLostPerSecond = 0.01f;

    CreatureType Type = CreatureType::VivevDragon;
    std::string CreatureName = "DRAGONNNY";
    bool HasBeenMaxHappiness = false;
    WorldPos worldPos;  // written only when creatures are saved
    float happiness = 0;
    std::function<void()> MaxHappiness;  // not stored

    Creature() = default;
    explicit Creature(CreatureType type) : Type(type) {}
    virtual ~Creature() = default;
    Creature(const Creature&) = delete;
    Creature& operator=(const Creature&) = delete;

    float Happiness() const { return happiness; }
    // Stores the value as given (no clamping); reaching 1 marks the creature and tells MaxHappiness.
    void Happiness(float value);

    // The decay of one frame. At a high frame rate a frame's share (a few 1e-8 at 6,000 frames a
    // second) is below the spacing of floats near 1, so subtracting it from the float would never
    // change it and a full creature would stay full, telling MaxHappiness every frame. The sum
    // runs in a double that follows `happiness` whenever someone else has changed that.
    virtual void OnUpdate(float deltaTime);
    // Fully happy, or at least half happy once it has been fully happy.
    virtual bool CanMount();

private:
    void CheckMax();

    double exactHappiness_ = 0;
};

// Declared names; nullptr for a value outside the enumeration.
const char* EnumName(Creature::CreatureType value);
std::optional<Creature::CreatureType> ParseCreatureType(std::string_view name);

}  // namespace ew
