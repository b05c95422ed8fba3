// Playing together from the start screen: "Host" plays the chosen world and serves it on the
// default port; "Join" asks in a small dialog for the address of the game to join and the name
// the others see, says at once what is wrong with an address, and plays that game's world. Both
// then go on as Play does.
//
// The choice is kept per running game (its engine's services), as the chosen world is; the
// composition root starts the same session the command line's --host and --join start, when the
// game scene is built or, when it was built in the background before the choice, at the choice.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"

class PlayButton;

namespace ew {
class GameObject;
class Scene;
namespace ui {
class InputField;
class Text;
}  // namespace ui
}  // namespace ew

namespace shell {

struct NetplayChoice {
    enum class Mode { Alone, Host, Join };
    Mode mode = Mode::Alone;
    std::string address;     // Join: a numeric IPv4 address
    std::uint16_t port = 0;  // 0: the game's default port
    std::string name;        // Join: the player's name; empty: the command line's
    // Told at the choice (set by the composition root).
    std::function<void()> onChoose;
};

NetplayChoice& ChosenNetplay();
// Makes the choice and tells the listener.
void ChooseNetplay(NetplayChoice::Mode mode, const std::string& address = {}, std::uint16_t port = 0,
                   const std::string& name = {});

// What is wrong with a typed address ("A.B.C.D" or "A.B.C.D:PORT", "localhost" for 127.0.0.1),
// as an interface text; empty when it is one, with `host` and `port` (0 when none was typed) set.
std::string JoinAddressProblem(const std::string& typed, std::string& host, std::uint16_t& port);

class NetplayPanel : public ew::Component {
public:
    PlayButton* play = nullptr;
    ew::GameObject* joinDialog = nullptr;
    ew::ui::InputField* addressField = nullptr;
    ew::ui::InputField* nameField = nullptr;
    ew::ui::Text* problem = nullptr;

    void Host();
    void OpenJoin();
    // The dialog's join button: joins, or says why not. False when refused.
    bool ConfirmJoin();
    void CloseJoin();
};

// Builds the two buttons under `root` and the join dialog (hidden) over the whole screen.
NetplayPanel* BuildNetplayPanel(ew::Scene& scene, ew::GameObject* root, PlayButton* play);

// The English texts of the buttons and the dialog.
void RegisterNetplayTexts();

}  // namespace shell
