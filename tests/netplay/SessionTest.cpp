// Playing together over loopback: the chunks near a player arrive and the far ones do not; an
// edit on one client goes through the server's rules to the world, its save files and the other
// clients; the host's own edits reach the clients; players see each other by name; the time of
// day is the server's; a player who leaves and comes back gets the world again.
#include <gtest/gtest.h>

#include <filesystem>

#include "NetplayFixture.h"
#include "blocks/FireBlocks.h"
#include "blocks/StepBlocks.h"
#include "world/BasicBlocks.h"

namespace ew::netplay {
namespace {

using MoxVoxel::Chunk;
using test::ClientEnd;
using test::kGround;
using test::Net;

// Runs `f` inside a frame of that client's engine, where the game's per-engine lists are its own.
template <class F>
void InFrameOf(ClientEnd& c, F f) {
    const int hook = c.engine.AddFrameStartHook(f);
    c.engine.Frame(Net::kFrame);
    c.engine.RemoveFrameStartHook(hook);
}

bool Holds(const ClientEnd& c, const WorldPos& origin) {
    return c.world->chunks.Find(origin) != nullptr;
}

TEST(Session, APlayerGetsTheChunksNearItInsteadOfMakingThem) {
    Net net;
    ASSERT_TRUE(net.started);
    ClientEnd& a = net.Join("Ash", {55, kGround + 1.0f, -25});
    ASSERT_TRUE(net.PumpUntil([&] { return Holds(a, {50, 0, -30}) && Holds(a, {60, 0, -20}); }));
    EXPECT_TRUE(a.playing());
    // the cells are the server's: its gem where its generator put one
    const WorldPos gem(50 + test::kGemCell.x, test::kGemCell.y, -30 + test::kGemCell.z);
    ASSERT_NE(a.At(gem), nullptr);
    EXPECT_STREQ(a.At(gem)->ClassName(), "BlockGem");
    EXPECT_STREQ(a.At({51, kGround, -29})->ClassName(), "BlockGrass");
    // nothing is sent from beyond the radius, and the server keeps what it sent loaded
    net.Frames(200);
    EXPECT_FALSE(Holds(a, {55 + 200, 0, -25}));
    EXPECT_FALSE(Holds(a, {0, 0, 60}));
    EXPECT_TRUE(net.server.session->PlayerHasChunk("Ash", {50, 0, -30}));
    // everything the client holds came from the server (its own streaming made nothing)
    for (const auto& [origin, chunk] : a.world->chunks.Entries()) {
        EXPECT_TRUE(net.server.session->PlayerHasChunk("Ash", origin)) << origin.x << "," << origin.z;
        EXPECT_NE(net.server.world->chunks.Find(origin), nullptr);
    }
    EXPECT_EQ(a.world->generator, nullptr);
}

TEST(Session, TheServerKeepsLoadedWhatAFarPlayerHoldsAndNoMore) {
    Net net({}, false, true);  // the server streams around the origin, as a host's game does
    ASSERT_TRUE(net.started);
    ClientEnd& a = net.Join("Ash", {400, kGround + 1.0f, 400});
    const WorldPos far(400, 0, 400);
    ASSERT_TRUE(net.PumpUntil([&] { return Holds(a, far); }));
    // many deletion passes later the chunk is still there for the player, and its cells are the
    // ones the player got (a chunk made again would have been generated afresh)
    Chunk* kept = net.server.world->chunks.Find(far);
    ASSERT_NE(kept, nullptr);
    net.Frames(60);
    EXPECT_EQ(net.server.world->chunks.Find(far), kept);
    // once nobody holds it, the streaming lets it go
    a.session->Leave();
    ASSERT_TRUE(net.PumpUntil([&] { return net.server.session->playerCount() == 0; }));
    EXPECT_TRUE(net.PumpUntil([&] { return net.server.world->chunks.Find(far) == nullptr; }));
}

TEST(Session, AnEditOnOneClientIsSeenOnTheOtherAndSavedByTheServer) {
    Net net;
    ASSERT_TRUE(net.started);
    ClientEnd& a = net.Join("Ash", {5, kGround + 1.0f, 5});
    ClientEnd& b = net.Join("Birch", {8, kGround + 1.0f, 2});
    const WorldPos cell(7, kGround + 1, 6);
    const WorldPos dug(4, kGround, 3);
    ASSERT_TRUE(net.PumpUntil([&] { return Holds(a, {0, 0, 0}) && Holds(b, {0, 0, 0}); }));

    // the player's edit path ends in the world's user edit: on a client it becomes a request
    auto stairs = NewBlock<BlockStairs>(180);
    a.world->SetBlockFromUser(cell, stairs);
    a.world->SetBlockFromUser(dug, NewBlock<BlockAir>());
    EXPECT_EQ(a.At(cell), nullptr) << "a client does not edit its copy itself";
    ASSERT_TRUE(net.PumpUntil(
        [&] { return b.At(cell) && a.At(cell) && b.At(dug) && std::string(b.At(dug)->ClassName()) == "BlockAir"; }));
    for (const ClientEnd* c : {&a, &b}) {
        auto* step = dynamic_cast<StepBlock*>(c->At(cell));
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->yRot, 180);
    }
    ASSERT_NE(dynamic_cast<StepBlock*>(net.server.world->PeekBlock(cell.x, cell.y, cell.z)), nullptr);

    // saved like a local edit: the chunk's file holds it, and a fresh load brings it back
    net.server.world->SaveAll();
    const auto file = std::filesystem::path(Serialization::SaveLocation(net.server.world->worldName)) /
                      Serialization::FileName({0, 0, 0});
    EXPECT_TRUE(std::filesystem::exists(file));
    net.server.world->DestroyChunk(0, 0, 0);
    net.server.world->CreateChunk(0, 0, 0);
    EXPECT_NE(dynamic_cast<StepBlock*>(net.server.world->PeekBlock(cell.x, cell.y, cell.z)), nullptr);
}

TEST(Session, AFireLitOnOneClientBurnsOnTheOther) {
    Net net;
    ASSERT_TRUE(net.started);
    ClientEnd& a = net.Join("Ash");
    ClientEnd& b = net.Join("Birch");
    ASSERT_TRUE(net.PumpUntil([&] { return Holds(a, {0, 0, 0}) && Holds(b, {0, 0, 0}); }));
    const WorldPos cell(6, kGround + 1, 3);
    net.server.world->SetBlockFromUser(cell, NewBlock<BlockBase>(1, 1));  // something that burns
    ASSERT_TRUE(net.PumpUntil([&] { return a.At(cell) && b.At(cell); }));
    // lit during the client's own frame, as its player or its dragon would
    InFrameOf(a, [&] { a.world->SetBlockFromUser(cell, BlockFire::Make(a.world->GetBlock(cell))); });
    ASSERT_TRUE(net.PumpUntil([&] { return b.At(cell) && b.At(cell)->isFire; }));
    // only the server's fire burns: the clients' copies are not in their fire lists, and the
    // fire lit on the client, which never took a cell, left its list
    auto fires = [](ClientEnd& c) {
        std::size_t n = 0;
        InFrameOf(c, [&] { n = BlockFire::FireList().size(); });
        return n;
    };
    EXPECT_EQ(fires(a), 0u);
    EXPECT_EQ(fires(b), 0u);
    auto* fire = dynamic_cast<BlockFire*>(b.At(cell));
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(fire->overrideBlock, nullptr) << "the fire keeps the block it covers";
    EXPECT_STREQ(fire->overrideBlock->ClassName(), "BlockBase");
    // what does not burn is not set alight
    const WorldPos sand(6, 1, 3);
    a.world->SetBlockFromUser(sand, BlockFire::Make(a.world->GetBlock(sand)));
    net.Frames(10);
    EXPECT_FALSE(net.server.world->PeekBlock(sand.x, sand.y, sand.z)->isFire);
}

TEST(Session, TheHostsOwnEditsReachThePlayers) {
    Net net;
    ASSERT_TRUE(net.started);
    ClientEnd& a = net.Join("Ash");
    ASSERT_TRUE(net.PumpUntil([&] { return Holds(a, {0, 0, 0}); }));
    const WorldPos cell(2, kGround + 1, 2);
    net.server.world->SetBlockFromUser(cell, NewBlock<BlockGem>(42, 5));
    // placed onto grass, so a second one goes on top of it, as the game's placing does
    net.server.world->SetBlockFromUser(cell, NewBlock<BlockGem>(42, 6));
    const WorldPos above(cell.x, cell.y + 1, cell.z);
    ASSERT_TRUE(net.PumpUntil([&] { return a.At(cell) && a.At(above); }));
    EXPECT_EQ(dynamic_cast<ColouredBlock*>(a.At(cell))->startY, 5);
    EXPECT_EQ(dynamic_cast<ColouredBlock*>(a.At(above))->startY, 6);
}

TEST(Session, EditsOutOfReachOrAgainstTheRulesAreRefused) {
    Net net;
    ASSERT_TRUE(net.started);
    ClientEnd& a = net.Join("Ash", {5, kGround + 1.0f, 5});
    ASSERT_TRUE(net.PumpUntil([&] { return Holds(a, {30, 0, 0}) && Holds(a, {0, 0, 0}); }));
    struct Case {
        const char* what;
        WorldPos cell;
        BlockRef block;
    };
    const Case cases[] = {
        {"out of reach", {35, kGround + 1, 5}, NewBlock<BlockGem>(42, 1)},
        {"the bottom layer", {6, 0, 6}, NewBlock<BlockAir>()},
        {"inside the player", {5, kGround + 1, 5}, NewBlock<BlockGem>(42, 1)},
        {"a kind the menu does not offer", {6, kGround + 1, 6}, NewBlock<BlockNull>()},
    };
    for (const Case& c : cases) {
        Block* before = net.server.world->PeekBlock(c.cell.x, c.cell.y, c.cell.z);
        a.world->SetBlockFromUser(c.cell, c.block);
        net.Frames(10);
        EXPECT_EQ(net.server.world->PeekBlock(c.cell.x, c.cell.y, c.cell.z), before) << c.what;
        EXPECT_TRUE(a.playing()) << c.what << ": a refused edit costs the edit, not the connection";
    }
    // and one within reach still goes through
    const WorldPos near(7, kGround + 1, 5);
    a.world->SetBlockFromUser(near, NewBlock<BlockGem>(42, 2));
    EXPECT_TRUE(net.PumpUntil([&] { return a.At(near) != nullptr; }));
}

TEST(Session, APlayerCannotJumpAcrossTheWorldToReachACell) {
    Net net;
    ASSERT_TRUE(net.started);
    ClientEnd& a = net.Join("Ash", {5, kGround + 1.0f, 5});
    ASSERT_TRUE(net.PumpUntil([&] { return Holds(a, {30, 0, 0}) && Holds(a, {0, 0, 0}); }));
    auto serverSees = [&] {
        for (const PlayerView& p : net.server.session->players())
            if (p.name == "Ash") return p.position;
        return Vector3(-1000);
    };
    ASSERT_TRUE(net.PumpUntil([&] { return glm::distance(serverSees(), Vector3(5, kGround + 1.0f, 5)) < 0.01f; }));
    // a report 25 away: the server moves the figure only as far as a player can go in that time,
    // so an edit next to the reported place is still out of reach
    a.player->transform().SetPosition({30, kGround + 1.0f, 5});
    ASSERT_TRUE(net.PumpUntil([&] { return serverSees().x > 5.5f; }));
    EXPECT_LT(serverSees().x, 20.0f) << "the figure jumped to the reported place at once";
    const WorldPos far(31, kGround + 1, 5);
    Block* before = net.server.world->PeekBlock(far.x, far.y, far.z);
    a.world->SetBlockFromUser(far, NewBlock<BlockGem>(42, 1));
    net.Frames(2);
    EXPECT_EQ(net.server.world->PeekBlock(far.x, far.y, far.z), before) << "edited from where the player cannot be yet";
    EXPECT_TRUE(a.playing());
    // staying there, the figure gets there within a second, and the same edit goes through
    ASSERT_TRUE(net.PumpUntil([&] { return glm::distance(serverSees(), Vector3(30, kGround + 1.0f, 5)) < 0.01f; }));
    a.world->SetBlockFromUser(far, NewBlock<BlockGem>(42, 2));
    EXPECT_TRUE(net.PumpUntil([&] { return a.At(far) != nullptr; }));
}

TEST(Session, PlayersSeeEachOtherByNameWhereTheyAre) {
    Net net;
    ASSERT_TRUE(net.started);
    ClientEnd& a = net.Join("Ash", {5, kGround + 1.0f, 5});
    ClientEnd& b = net.Join("Birch", {9, kGround + 1.0f, 9});
    auto seesAt = [](const ClientEnd& c, const std::string& name, Vector3 at) {
        for (const PlayerView& p : c.session->players())
            if (p.name == name && glm::distance(p.position, at) < 0.01f)
                return true;
        return false;
    };
    ASSERT_TRUE(net.PumpUntil([&] {
        return seesAt(a, "Birch", {9, kGround + 1.0f, 9}) && seesAt(b, "Ash", {5, kGround + 1.0f, 5});
    }));
    b.player->transform().SetPosition({12, kGround + 1.0f, 3});
    ASSERT_TRUE(net.PumpUntil([&] { return seesAt(a, "Birch", {12, kGround + 1.0f, 3}); }));
    // nobody is shown their own figure
    for (const PlayerView& p : a.session->players())
        EXPECT_NE(p.name, "Ash");
    EXPECT_EQ(net.server.session->playerCount(), 2u);
}

TEST(Session, TheHostPlaysTooAndIsSeenWhereItGoes) {
    ServerSettings settings;
    settings.hostName = "Keeper";
    Net net(settings, true);
    ASSERT_TRUE(net.started);
    ClientEnd& a = net.Join("Ash");
    auto seesHostAt = [&](Vector3 at) {
        for (const PlayerView& p : a.session->players())
            if (p.name == "Keeper" && glm::distance(p.position, at) < 0.01f)
                return true;
        return false;
    };
    ASSERT_TRUE(net.PumpUntil([&] { return seesHostAt({2, kGround + 1.0f, 2}); }));
    net.server.host->transform().SetPosition({-6, kGround + 1.0f, 8});
    ASSERT_TRUE(net.PumpUntil([&] { return seesHostAt({-6, kGround + 1.0f, 8}); }));
    // the host's name is its own
    ClientEnd& copycat = net.Join("Keeper");
    EXPECT_TRUE(net.PumpUntil([&] { return copycat.session->state() == ClientSession::State::Refused; }));
}

TEST(Session, TheTimeOfDayIsTheServers) {
    Net net;
    ASSERT_TRUE(net.started);
    net.server.sky->time = 42.5f;
    net.server.sky->nightDelay = true;
    ClientEnd& a = net.Join("Ash");
    ASSERT_TRUE(net.PumpUntil([&] { return a.sky->time == 42.5f && a.sky->nightDelay; }));
    net.server.sky->time = 80.0f;
    ASSERT_TRUE(net.PumpUntil([&] { return a.sky->time == 80.0f; }));
}

TEST(Session, APlayerWhoLeavesAndComesBackGetsTheWorldAgain) {
    Net net;
    ASSERT_TRUE(net.started);
    ClientEnd* a = &net.Join("Ash");
    ClientEnd& b = net.Join("Birch");
    ASSERT_TRUE(net.PumpUntil([&] { return Holds(*a, {0, 0, 0}) && Holds(b, {0, 0, 0}); }));
    const WorldPos cell(6, kGround + 1, 7);
    a->world->SetBlockFromUser(cell, NewBlock<BlockGem>(42, 4));
    ASSERT_TRUE(net.PumpUntil([&] { return b.At(cell) != nullptr; }));

    a->session->Leave();
    ASSERT_TRUE(net.PumpUntil([&] { return net.server.session->playerCount() == 1 && b.session->players().empty(); }));
    EXPECT_EQ(a->session->state(), ClientSession::State::Disconnected);
    EXPECT_EQ(a->world->chunks.size(), 0u) << "a client keeps nothing of a server it left";
    // the server lost nothing of what the player did
    EXPECT_NE(net.server.world->PeekBlock(cell.x, cell.y, cell.z), nullptr);

    // back with a fresh engine, as a restarted game would be
    net.Leave(*a);
    a = &net.Join("Ash");
    ASSERT_TRUE(net.PumpUntil([&] { return a->At(cell) != nullptr; }));
    EXPECT_EQ(dynamic_cast<ColouredBlock*>(a->At(cell))->startY, 4);
    ASSERT_TRUE(net.PumpUntil([&] { return b.session->players().size() == 1; }));
}

}  // namespace
}  // namespace ew::netplay
