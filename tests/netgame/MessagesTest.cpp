// The login and error messages: their exact wire form, and a login answered over a loopback
// connection with LoginOkMsg, or with an ErrorMsg that ends the connection.
#include <gtest/gtest.h>

#include <set>

#include "engine/net/Loopback.h"
#include "netgame/Messages.h"

namespace netgame {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(MessagesTest, EachMessageHasItsNumberAndFieldsInOrder) {
    struct Case {
        const char* what;
        Bytes bytes;
        Bytes expected;
    };
    const Case cases[] = {
        {"LoginMsg", ew::net::PackMessage(LoginMsg{"ab"}).bytes(), {0xE8, 0x03, 2, 'a', 'b'}},
        {"ErrorMsg", ew::net::PackMessage(ErrorMsg{"no", true}).bytes(), {0xD0, 0x07, 2, 'n', 'o', 1}},
        {"ErrorMsg that keeps the connection", ew::net::PackMessage(ErrorMsg{"", false}).bytes(), {0xD0, 0x07, 0, 0}},
        {"LoginOkMsg", ew::net::PackMessage(LoginOkMsg{}).bytes(), {0xD1, 0x07}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.bytes, c.expected);
    }
    const Bytes body = {2, 'n', 'o', 1};
    ew::net::NetworkReader r(body);
    ErrorMsg back;
    back.Deserialize(r);
    EXPECT_TRUE(r.ok() && r.atEnd());
    EXPECT_EQ(back.text, "no");
    EXPECT_TRUE(back.causesDisconnect);
}

// A server that knows some ids: it answers a known one with LoginOkMsg and any other with an
// error that ends the connection, as a game's login would.
void ServeLogins(ew::net::NetworkServer& server, std::set<std::string> known) {
    server.RegisterHandler<LoginMsg>([&server, known](ew::net::PeerId peer, const LoginMsg& m) {
        if (known.count(m.id)) {
            server.Send(peer, LoginOkMsg{});
            return;
        }
        server.Send(peer, ErrorMsg{"unknown id " + m.id, true});
        server.Disconnect(peer);
    });
}

TEST(MessagesTest, ALoginIsAnsweredOverTheConnection) {
    struct Case {
        std::string id;
        bool accepted;
    };
    for (const Case& c : {Case{"dragon-rider", true}, Case{"stranger", false}}) {
        SCOPED_TRACE(c.id);
        ew::net::test::Loopback net;
        ServeLogins(net.server, {"dragon-rider"});
        int ok = 0;
        std::vector<ErrorMsg> errors;
        net.client.RegisterHandler<LoginOkMsg>([&](const LoginOkMsg&) { ++ok; });
        net.client.RegisterHandler<ErrorMsg>([&](const ErrorMsg& e) { errors.push_back(e); });
        ASSERT_TRUE(net.Start());
        ASSERT_TRUE(net.client.Send(LoginMsg{c.id}));
        if (c.accepted) {
            ASSERT_TRUE(net.PumpUntil([&] { return ok == 1; }));
            EXPECT_TRUE(errors.empty());
            EXPECT_TRUE(net.client.isConnected());
        } else {
            // the error arrives before the connection ends
            ASSERT_TRUE(net.PumpUntil([&] { return !net.client.isConnected(); }));
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].text, "unknown id stranger");
            EXPECT_TRUE(errors[0].causesDisconnect);
            EXPECT_EQ(ok, 0);
        }
    }
}

}  // namespace
}  // namespace netgame
