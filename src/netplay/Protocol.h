// The messages of playing together. The server owns the world: it sends each client the chunks
// near its player (ChunkDataMsg, ChunkForgetMsg), every change of a cell in those chunks
// (BlockChangeMsg) and the time of day; a client sends its player's place (PlayerStateMsg) and
// asks for edits (EditRequestMsg), which the server checks against its own rules. The server
// also sends each player, ten times a second, every creature near that player (CreaturesNearMsg).
//
// Login: the client's first message is JoinMsg with the protocol version and the player's name;
// the server answers WelcomeMsg, or netgame::ErrorMsg (causesDisconnect set) and ends the
// connection. Blocks travel as an encoded persistence Save (see ChunkCodec.h), so a block kind
// keeps one encoding on disk and on the wire. Every field is read bounded; a message that
// breaks a rule below fails its reader, and the sender is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "world/WorldPos.h"

namespace ew::netplay {

// Raised whenever a message changes its fields or meaning.
inline constexpr std::uint32_t kProtocolVersion = 4;
inline constexpr std::uint16_t kDefaultPort = 47800;

inline void WritePos(net::NetworkWriter& w, const WorldPos& p) {
    w.WriteUInt32(static_cast<std::uint32_t>(p.x));
    w.WriteUInt32(static_cast<std::uint32_t>(p.y));
    w.WriteUInt32(static_cast<std::uint32_t>(p.z));
}
inline WorldPos ReadPos(net::NetworkReader& r) {
    WorldPos p;
    p.x = static_cast<std::int32_t>(r.ReadUInt32());
    p.y = static_cast<std::int32_t>(r.ReadUInt32());
    p.z = static_cast<std::int32_t>(r.ReadUInt32());
    return p;
}
// A byte string: its packed length, then the bytes.
inline void WriteByteString(net::NetworkWriter& w, const std::vector<std::uint8_t>& bytes) {
    w.WritePackedUInt32(static_cast<std::uint32_t>(bytes.size()));
    w.WriteBytes(bytes);
}
inline std::vector<std::uint8_t> ReadByteString(net::NetworkReader& r) {
    std::uint32_t n = r.ReadPackedUInt32();
    if (!r.ok())
        return {};
    if (n > r.remaining()) {
        r.Fail("byte string longer than the message");
        return {};
    }
    auto bytes = r.ReadBytes(n);
    return {bytes.begin(), bytes.end()};
}

struct JoinMsg {
    static constexpr std::uint16_t MsgId = 3000;
    std::uint32_t protocol = kProtocolVersion;
    std::string name;

    void Serialize(net::NetworkWriter& w) const {
        w.WriteUInt32(protocol);
        w.WriteString(name);
    }
    void Deserialize(net::NetworkReader& r) {
        protocol = r.ReadUInt32();
        name = r.ReadString();
    }
};

struct WelcomeMsg {
    static constexpr std::uint16_t MsgId = 3001;
    std::uint32_t avatarNetId = 0;  // the object that stands for this player on the others' screens
    Vector3 spawn{0, 0, 0};

    void Serialize(net::NetworkWriter& w) const {
        w.WritePackedUInt32(avatarNetId);
        w.WriteVector3(spawn);
    }
    void Deserialize(net::NetworkReader& r) {
        avatarNetId = r.ReadPackedUInt32();
        spawn = r.ReadVector3();
    }
};

// A whole chunk: its distinct blocks, then its cells in index order as runs of one palette
// entry (0 is an empty cell, n the n-th block).
struct ChunkDataMsg {
    static constexpr std::uint16_t MsgId = 3002;
    struct Run {
        std::uint32_t length = 0;
        std::uint32_t entry = 0;
    };
    WorldPos origin;
    std::vector<std::uint8_t> blocks;
    std::vector<Run> runs;

    void Serialize(net::NetworkWriter& w) const;
    void Deserialize(net::NetworkReader& r);
};

struct ChunkForgetMsg {
    static constexpr std::uint16_t MsgId = 3003;
    WorldPos origin;

    void Serialize(net::NetworkWriter& w) const { WritePos(w, origin); }
    void Deserialize(net::NetworkReader& r) { origin = ReadPos(r); }
};

// The new content of one cell: empty, or one encoded block.
struct BlockChangeMsg {
    static constexpr std::uint16_t MsgId = 3004;
    // The most block states one player is told apart (their numbers run from 1).
    static constexpr std::uint32_t kMaxDefinitions = 4096;
    WorldPos pos;
    // The new state of the cell by number: 0 an empty cell; a number the player has not been
    // given yet comes with its encoding in `block`, which it stands for from then on (the same
    // states come back again and again, and an encoding takes a couple of kilobytes).
    std::uint32_t blockId = 0;
    std::vector<std::uint8_t> block;

    void Serialize(net::NetworkWriter& w) const {
        WritePos(w, pos);
        w.WritePackedUInt32(blockId);
        WriteByteString(w, block);
    }
    void Deserialize(net::NetworkReader& r) {
        pos = ReadPos(r);
        blockId = r.ReadPackedUInt32();
        if (r.ok() && blockId > kMaxDefinitions)
            r.Fail("a block number beyond the definitions a player keeps");
        block = ReadByteString(r);
    }
};

enum class EditOp : std::uint8_t { Dig = 0, Place = 1, Burn = 2 };

// A client's edit: dig the cell, place a block there (the block travels with it) or set it on
// fire. The server decides what the edit makes of the cell.
struct EditRequestMsg {
    static constexpr std::uint16_t MsgId = 3005;
    WorldPos pos;
    EditOp op = EditOp::Dig;
    std::vector<std::uint8_t> block;  // Place only

    void Serialize(net::NetworkWriter& w) const {
        WritePos(w, pos);
        w.WriteByte(static_cast<std::uint8_t>(op));
        WriteByteString(w, block);
    }
    void Deserialize(net::NetworkReader& r) {
        pos = ReadPos(r);
        std::uint8_t o = r.ReadByte();
        block = ReadByteString(r);
        if (!r.ok())
            return;
        if (o > static_cast<std::uint8_t>(EditOp::Burn))
            return r.Fail("unknown edit " + std::to_string(o));
        op = static_cast<EditOp>(o);
        if ((op == EditOp::Place) == block.empty())
            r.Fail(op == EditOp::Place ? "a placing edit without its block" : "a block with an edit that places none");
    }
};

struct PlayerStateMsg {
    static constexpr std::uint16_t MsgId = 3006;
    Vector3 position{0, 0, 0};
    float yaw = 0;

    void Serialize(net::NetworkWriter& w) const {
        w.WriteVector3(position);
        w.WriteFloat(yaw);
    }
    void Deserialize(net::NetworkReader& r) {
        position = r.ReadVector3();
        yaw = r.ReadFloat();
    }
};

// The server's day and night cycle, so that every screen shows the same sky.
struct TimeOfDayMsg {
    static constexpr std::uint16_t MsgId = 3007;
    float time = 0;
    float delayCount = 0;
    float lerp = 0;
    bool dayDelay = false;
    bool nightDelay = false;

    void Serialize(net::NetworkWriter& w) const {
        w.WriteFloat(time);
        w.WriteFloat(delayCount);
        w.WriteFloat(lerp);
        w.WriteBool(dayDelay);
        w.WriteBool(nightDelay);
    }
    void Deserialize(net::NetworkReader& r) {
        time = r.ReadFloat();
        delayCount = r.ReadFloat();
        lerp = r.ReadFloat();
        dayDelay = r.ReadBool();
        nightDelay = r.ReadBool();
    }
};

// Every creature the server simulates near the player, the nearest first: a creature missing from
// the list has gone (removed, or out of range) and its copy goes too.
struct CreatureView {
    std::uint32_t id = 0;  // the server's, stable while the creature lives
    std::int32_t kind = 0;
    std::string name;
    Vector3 position{0, 0, 0};
    float yaw = 0;
    std::uint8_t flags = 0;  // the model's switches, see netplay/CreatureShare.h
    float vertical = 0;      // the model's walking speed
    float glide = 0;         // between flapping (0) and gliding (1)
};

// A joined player's summons: the server brings every creature of that kind to the player's figure
// (or makes one there when there is none), as the block menu's summons does in a game of one's own.
struct SummonRequestMsg {
    static constexpr std::uint16_t MsgId = 3009;
    std::int32_t kind = 0;

    void Serialize(net::NetworkWriter& w) const { w.WritePackedUInt32(static_cast<std::uint32_t>(kind)); }
    void Deserialize(net::NetworkReader& r) { kind = static_cast<std::int32_t>(r.ReadPackedUInt32()); }
};

struct CreaturesNearMsg {
    static constexpr std::uint16_t MsgId = 3008;
    static constexpr std::uint32_t kMaxCreatures = 256;
    std::vector<CreatureView> creatures;

    void Serialize(net::NetworkWriter& w) const {
        w.WritePackedUInt32(static_cast<std::uint32_t>(creatures.size()));
        for (const CreatureView& c : creatures) {
            w.WritePackedUInt32(c.id);
            w.WriteUInt32(static_cast<std::uint32_t>(c.kind));
            w.WriteString(c.name);
            w.WriteVector3(c.position);
            w.WriteFloat(c.yaw);
            w.WriteByte(c.flags);
            w.WriteFloat(c.vertical);
            w.WriteFloat(c.glide);
        }
    }
    void Deserialize(net::NetworkReader& r) {
        const std::uint32_t n = r.ReadCount(kMaxCreatures);
        for (std::uint32_t i = 0; i < n && r.ok(); ++i) {
            CreatureView c;
            c.id = r.ReadPackedUInt32();
            c.kind = static_cast<std::int32_t>(r.ReadUInt32());
            c.name = r.ReadString();
            c.position = r.ReadVector3();
            c.yaw = r.ReadFloat();
            c.flags = r.ReadByte();
            c.vertical = r.ReadFloat();
            c.glide = r.ReadFloat();
            creatures.push_back(std::move(c));
        }
    }
};

}  // namespace ew::netplay
