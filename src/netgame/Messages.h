// The login and error messages of the multiplayer mode: a client logs in with its id, the
// server answers with LoginOkMsg or with an ErrorMsg that may end the connection. Each writes
// its fields in the order listed and reads them back in the same order.
#pragma once

#include <cstdint>
#include <string>

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

namespace netgame {

struct LoginMsg {
    static constexpr std::uint16_t MsgId = 1000;
    std::string id;

    void Serialize(ew::net::NetworkWriter& w) const { w.WriteString(id); }
    void Deserialize(ew::net::NetworkReader& r) { id = r.ReadString(); }
};

struct ErrorMsg {
    static constexpr std::uint16_t MsgId = 2000;
    std::string text;
    bool causesDisconnect = false;

    void Serialize(ew::net::NetworkWriter& w) const {
        w.WriteString(text);
        w.WriteBool(causesDisconnect);
    }
    void Deserialize(ew::net::NetworkReader& r) {
        text = r.ReadString();
        causesDisconnect = r.ReadBool();
    }
};

struct LoginOkMsg {
    static constexpr std::uint16_t MsgId = 2001;

    void Serialize(ew::net::NetworkWriter&) const {}
    void Deserialize(ew::net::NetworkReader&) {}
};

}  // namespace netgame
