// The inventory item list: one item's exact wire form, lists that read back as they were sent
// (negative amounts included), lists a peer lies about, and a list carried by a networked
// component over a loopback connection as it changes.
#include "netgame/SyncListItem.h"

#include <gtest/gtest.h>

#include <vector>

#include "Replica.h"
#include "engine/net/NetworkBehaviour.h"

namespace netgame {
namespace {

Item MakeItem(const char* name, bool valid, std::int32_t amount) {
    Item item;
    item.name = name;
    item.valid = valid;
    item.amount = amount;
    return item;
}

bool Same(const Item& a, const Item& b) { return a.name == b.name && a.valid == b.valid && a.amount == b.amount; }

// The copy is a plain vector, so it can be compared with the expected bytes and handed to a reader
// as storage that stays alive while it reads.
std::vector<std::uint8_t> Bytes(const ew::net::NetworkWriter& w) { return {w.span().begin(), w.span().end()}; }

TEST(SyncListItem, OneItemIsItsNameItsFlagAndItsAmountsBitPattern) {
    struct Case {
        Item item;
        std::vector<std::uint8_t> bytes;
    };
    // Each row is the name's length, its characters, the flag, then the amount's 32 bits in groups
    // of seven, lowest first, with 0x80 set while more follow. 300 is 2 * 128 + 44, so 44 goes out
    // as 0xAC and then 0x02. -1 is 32 one bits: four bytes of 0xFF carry 28 of them and 0x0F the
    // last four.
    const std::vector<Case> cases = {
        {MakeItem("Wood", true, 5), {4, 'W', 'o', 'o', 'd', 1, 5}},
        {MakeItem("", false, 0), {0, 0, 0}},
        {MakeItem("Axe", true, 300), {3, 'A', 'x', 'e', 1, 0xAC, 0x02}},
        {MakeItem("Axe", true, -1), {3, 'A', 'x', 'e', 1, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
    };
    for (const Case& c : cases) {
        ew::net::NetworkWriter w;
        WriteItem(w, c.item);
        EXPECT_EQ(Bytes(w), c.bytes) << c.item.name << " " << c.item.amount;
        const auto bytes = Bytes(w);
        ew::net::NetworkReader r(bytes);
        const Item back = ReadItem(r);
        EXPECT_TRUE(r.ok() && r.atEnd());
        EXPECT_TRUE(Same(back, c.item)) << c.item.amount;
    }
}

TEST(SyncListItem, AListReadsBackWholeAndALyingOneChangesNothing) {
    SyncListItem sent;
    EXPECT_TRUE(sent.Add(MakeItem("Wood", true, 64)));
    EXPECT_TRUE(sent.Add(MakeItem("Stone", true, 3)));
    // Inserting at 1 moves Stone to index 2, so the next call changes Stone and the list ends as
    // Wood 64, a nameless item, Stone -7.
    EXPECT_TRUE(sent.Insert(1, MakeItem("", false, 0)));
    EXPECT_TRUE(sent.Set(2, MakeItem("Stone", true, -7)));
    EXPECT_FALSE(sent.Set(3, MakeItem("Apple", true, 1))) << "past the end";
    EXPECT_TRUE(sent.dirty());
    ew::net::NetworkWriter w;
    sent.Serialize(w);
    const auto bytes = Bytes(w);

    SyncListItem got;
    ew::net::NetworkReader r(bytes);
    ASSERT_TRUE(got.Deserialize(r));
    EXPECT_TRUE(r.atEnd());
    ASSERT_EQ(got.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(Same(got[i], sent[i])) << i;
    EXPECT_FALSE(got.dirty()) << "what arrived is not a change to send back";

    // the same list cut short, a count far beyond the bytes, a count beyond the list's limit
    std::vector<std::vector<std::uint8_t>> lies = {
        {bytes.begin(), bytes.end() - 1},
        {0xFF, 0xFF, 0xFF, 0xFF, 0x0F},
        {0x81, 0x08},  // 1025 items
    };
    // The same list takes each lie in turn without being refilled, so a read that cleared it
    // before finding the fault would show here.
    for (const auto& lie : lies) {
        ew::net::NetworkReader bad(lie);
        EXPECT_FALSE(got.Deserialize(bad));
        // The reader has to fail too: Bag::OnDeserialize drops the list's return value, which
        // leaves the reader as the sign of a bad list.
        EXPECT_FALSE(bad.ok());
        EXPECT_EQ(got.size(), 3u) << "the list is kept as it was";
    }
}

// A component that carries an item list in its state.
class Bag : public ew::net::NetworkBehaviour {
public:
    SyncListItem items;
    void Update() override {
        // Changing the list marks only the list. This passes the mark on to the component each
        // frame.
        if (items.dirty()) SetDirty();
    }
    bool OnSerialize(ew::net::NetworkWriter& w, bool initialState) override {
        // The initial state is written even when the list is clean, since the receiver has nothing
        // yet. A later update without a change writes nothing.
        if (!initialState && !items.dirty()) return false;
        items.Serialize(w);
        // Without this the list would stay dirty and Update would mark the component again each
        // frame.
        items.ClearDirty();
        return true;
    }
    void OnDeserialize(ew::net::NetworkReader& r, bool) override { items.Deserialize(r); }
};

TEST(SyncListItem, TheListFollowsTheServersChangesOverALoopbackConnection) {
    test::ReplicaNet net([](ew::GameObject* go) { go->AddComponent<Bag>(); });
    ASSERT_TRUE(net.Start());
    ew::GameObject* chest = net.serverEngine.scene().Instantiate("Net/Replica", ew::Vector3(0), ew::Quaternion(1, 0, 0, 0));
    Bag* bag = chest->GetComponent<Bag>();
    // Added before the spawn, so the item has to arrive with the initial state; the size is
    // checked as soon as the copy appears.
    bag->items.Add(MakeItem("Apple", true, 2));
    ASSERT_TRUE(net.server.Spawn(chest));
    ASSERT_TRUE(net.PumpUntil([&] { return net.CopyOf(chest) != nullptr; }));
    auto copy = [&] { return net.CopyOf(chest)->GetComponent<Bag>(); };
    ASSERT_EQ(copy()->items.size(), 1u) << "the list comes with the spawn";
    EXPECT_TRUE(Same(copy()->items[0], bag->items[0]));

    bag->items.Add(MakeItem("StoneAxe", true, 1));
    bag->items.Set(0, MakeItem("Apple", true, 1));
    // Both changes are made before another frame runs, and the wait ends only when both show.
    ASSERT_TRUE(net.PumpUntil([&] { return copy()->items.size() == 2 && copy()->items[0].amount == 1; }));
    EXPECT_EQ(copy()->items[1].name, "StoneAxe");
    bag->items.Clear();
    ASSERT_TRUE(net.PumpUntil([&] { return copy()->items.empty(); }));
}

}  // namespace
}  // namespace netgame
