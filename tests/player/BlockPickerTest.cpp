/*
 * Drives the block picker with queued mouse wheel events and checks what the player then holds and
 * what the label says. Three entries are built by hand: one free, one locked and one unlocked
 * through the stored preferences. An event takes effect only when the engine runs its next frame,
 * so each turn of the wheel is followed by one. Input is static and is reset before and after,
 * while the preferences live in a scoped store.
 */
#include "player/BlockPicker.h"

#include <gtest/gtest.h>

#include "blocks/BlockDisplayNames.h"
#include "blocks/BlockObj.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Text.h"
#include "persistence/prefs/Serialization.h"
#include "player/PlayerController.h"
#include "shell/ui/Texts.h"

namespace ew {
namespace {

BlockObj* Entry(Scene& s, BlockObj::BlockType type, BlockObj::BlockCategory category, int videos) {
    auto* e = s.CreateObject(EnumName(type))->AddComponent<BlockObj>();
    e->type = type;
    e->category = category;
    e->blockName = BlockDisplayName(type);
    // With 0 the kind can be held at once; a higher number keeps it back until its unlock is
    // stored.
    e->videosToUnlock = videos;
    return e;
}

TEST(BlockPicker, TheWheelStepsThroughTheKindsThePlayerMayHold) {
    ScopedPreferenceStore prefs;
    Input::Reset();
    Engine engine;
    Input::Attach(engine);
    Scene& s = engine.scene();
    using T = BlockObj::BlockType;
    using C = BlockObj::BlockCategory;
    BlockObj* stone = Entry(s, T::StoneCobble, C::Basic, 0);
    BlockObj* locked = Entry(s, T::GemGreen, C::Special, 3);
    BlockObj* unlocked = Entry(s, T::WoolRed, C::Special, 2);
    Serialization::SetBlockUnlocked(*unlocked, true);
    auto* picker = s.CreateObject("Picker")->AddComponent<BlockPicker>();
    picker->entries = {stone, locked, unlocked};
    picker->player = s.CreateObject("Player")->AddComponent<PlayerController>();
    picker->label = s.CreateObject("Label")->AddComponent<ui::Text>();
    EXPECT_EQ(picker->Available(), (std::vector<BlockObj*>{stone, unlocked}));

    // One notch upward. The same event is queued again later, and each queued copy moves the
    // choice by one available entry.
    WindowEvent wheel;
    wheel.type = WindowEventType::MouseWheel;
    wheel.dy = 1;
    Input::QueueEvent(wheel);
    engine.Frame(0.016f);
    // The locked gem sits between the two in entries, so one step from the first must skip it.
    EXPECT_EQ(picker->player->currentBlockObj, unlocked);
    EXPECT_EQ(picker->label->text, "方块：红色羊毛");
    // the name follows a change of language at once, without another turn of the wheel
    texts::SetCurrent(texts::Language::English);
    engine.Frame(0.016f);
    EXPECT_EQ(picker->label->text, "Block: Red Wool");
    Input::QueueEvent(wheel);
    engine.Frame(0.016f);
    EXPECT_EQ(picker->player->currentBlockObj, stone);  // wraps round, past the locked gem
    EXPECT_EQ(picker->label->text, "Block: Cobblestone");
    Input::Reset();
}

}  // namespace
}  // namespace ew
