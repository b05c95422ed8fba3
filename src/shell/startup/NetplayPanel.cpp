// The start screen's Host and Join, and the join dialog (see NetplayPanel.h).
#include "shell/startup/NetplayPanel.h"

#include <cstdlib>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Style.h"
#include "engine/ui/Text.h"
#include "shell/startup/StartupScenes.h"
#include "shell/ui/LocalizedText.h"
#include "shell/ui/Texts.h"
#include "shell/ui/UiBuilders.h"

namespace shell {

using namespace ew;
using namespace ew::uib;
using ew::texts::Tr;

namespace {

const Vector4 kProblem{1, 0.62f, 0.55f, 1};
// Used both as the address the dialog starts with and as the result for "localhost".
constexpr const char* kDefaultAddress = "127.0.0.1";

// A whole number of at most `digits` decimal digits, no sign, no spaces.
bool Decimal(const std::string& s, std::size_t digits, long& out) {
    // The length limit also keeps strtol in range: callers pass at most 5 digits, so the largest
    // result is 99999.
    if (s.empty() || s.size() > digits)
        return false;
    // strtol alone would accept leading spaces and a sign and would stop quietly at other
    // characters, so each character is checked first.
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    out = std::strtol(s.c_str(), nullptr, 10);
    return true;
}

}  // namespace

NetplayChoice& ChosenNetplay() {
    return Services::Current().Get<NetplayChoice>();
}

// Overwrites every field except the listener. Choosing Host with the default arguments therefore
// also clears the address, port and name left by an earlier Join.
void ChooseNetplay(NetplayChoice::Mode mode, const std::string& address, std::uint16_t port, const std::string& name) {
    NetplayChoice& choice = ChosenNetplay();
    choice.mode = mode;
    choice.address = address;
    choice.port = port;
    choice.name = name;
    // The listener runs last so that it finds the complete choice. The check is needed because
    // calling an empty std::function throws.
    if (choice.onChoose)
        choice.onChoose();
}

// Splits off an optional port, then checks the address. The outputs count only when the returned
// text is empty: on a refusal `host` is untouched, but `port` may already hold the typed number.
std::string JoinAddressProblem(const std::string& typed, std::string& host, std::uint16_t& port) {
    if (typed.empty())
        return "请输入主机地址。";
    std::string address = typed;
    port = 0;
    if (const std::size_t colon = typed.rfind(':'); colon != std::string::npos) {
        long n = 0;
        if (!Decimal(typed.substr(colon + 1), 5, n) || n < 1 || n > 65535)
            return "端口要是 1 到 65535 之间的数字。";
        port = static_cast<std::uint16_t>(n);
        address = typed.substr(0, colon);
    }
    if (address == "localhost") {
        host = kDefaultAddress;
        return {};
    }
    // four numbers 0..255 between dots: the network layer connects to numeric addresses only
    const char* malformed = "主机地址要像 192.168.1.20 这样，可以加上 :端口。";
    int dots = 0;
    for (std::size_t at = 0;; ++dots) {
        const std::size_t dot = address.find('.', at);
        long n = 0;
        if (dots > 3 || !Decimal(address.substr(at, dot == std::string::npos ? std::string::npos : dot - at), 3, n) ||
            n > 255)
            return malformed;
        if (dot == std::string::npos)
            break;
        // After a trailing dot this equals the address's length, where substr still works and
        // yields an empty part, which Decimal refuses.
        at = dot + 1;
    }
    if (dots != 3)
        return malformed;
    host = address;
    return {};
}

void NetplayPanel::Host() {
    // The choice is made before the click, so it is already in place when play begins.
    ChooseNetplay(NetplayChoice::Mode::Host);
    if (play)
        play->Click();
}

void NetplayPanel::OpenJoin() {
    // A message from an earlier attempt must not greet the player again. The typed address, in
    // contrast, is kept, and the default goes in only when the field is empty.
    if (problem)
        problem->text.clear();
    if (addressField && addressField->text().empty())
        addressField->SetTextWithoutNotify(kDefaultAddress);
    if (joinDialog)
        joinDialog->SetActive(true);
    // The field is activated after the dialog, so it takes the input while it is showing. Its
    // placeholder is translated at each opening and so follows the current language.
    if (addressField) {
        addressField->placeholder = Tr("主机地址");
        addressField->ActivateInputField();
    }
    if (nameField)
        nameField->placeholder = Tr("你的名字");
}

// Reached from the join button and from submitting either field. An address problem is reported
// before a missing name, and a refusal leaves the dialog open with the typed text.
bool NetplayPanel::ConfirmJoin() {
    std::string host;
    std::uint16_t port = 0;
    // Without an address field the text counts as empty, so the join is refused. Without a name
    // field the name check is skipped and an empty name goes through.
    std::string why = JoinAddressProblem(addressField ? addressField->text() : std::string(), host, port);
    const std::string name = nameField ? nameField->text() : std::string();
    if (why.empty() && nameField && name.empty())
        why = "请输入你的名字。";
    if (!why.empty()) {
        if (problem)
            SetLocalizedText(problem, why);
        return false;
    }
    // The host and name are local copies by now, so closing the dialog first cannot affect what is
    // chosen.
    CloseJoin();
    ChooseNetplay(NetplayChoice::Mode::Join, host, port, name);
    if (play)
        play->Click();
    return true;
}

void NetplayPanel::CloseJoin() {
    if (addressField)
        addressField->DeactivateInputField();
    if (nameField)
        nameField->DeactivateInputField();
    if (joinDialog)
        joinDialog->SetActive(false);
}

NetplayPanel* BuildNetplayPanel(Scene& scene, GameObject* root, PlayButton* play) {
    RegisterNetplayTexts();
    const ui::Style& st = ui::style();
    // The logic gets an object of its own outside the dialog, so it stays active while the dialog
    // is hidden.
    auto* panel = scene.CreateObject("Netplay Logic", root)->AddComponent<NetplayPanel>();
    panel->play = play;
    ui::Button* host =
        MakeButton(scene, root, "Host Game", "主持游戏", kSecondary, {0.5f, 0.5f}, {170, 64}, {-95, -292});
    ui::Button* join =
        MakeButton(scene, root, "Join Game", "加入游戏", kSecondary, {0.5f, 0.5f}, {170, 64}, {95, -292});
    host->onClick.AddListener([panel] { panel->Host(); });
    join->onClick.AddListener([panel] { panel->OpenJoin(); });

    GameObject* dialog = Stretched(scene, "Join Dialog", root);
    GameObject* window = DialogWindow(scene, dialog, {660, 440});
    Label(Box(scene, "Title", window, {0.5f, 1}, {600, 64}, {0, -20}), "加入游戏", 38, ui::TextAnchor::MiddleCenter,
          kHeading);
    panel->addressField =
        Box(scene, "Host Address", window, {0.5f, 1}, {540, 66}, {0, -100})->AddComponent<ui::InputField>();
    panel->addressField->fontSize = 30;
    panel->addressField->characterLimit = 64;
    panel->addressField->SetTextWithoutNotify(kDefaultAddress);
    panel->nameField =
        Box(scene, "Player Name", window, {0.5f, 1}, {540, 66}, {0, -180})->AddComponent<ui::InputField>();
    panel->nameField->fontSize = 30;
    panel->nameField->characterLimit = 64;
    // With this name and the default address filled in, the dialog can be confirmed without
    // typing.
    panel->nameField->SetTextWithoutNotify("Player");
    panel->problem = Label(Box(scene, "Problem", window, {0.5f, 1}, {600, 44}, {0, -256}), "", 24,
                           ui::TextAnchor::MiddleCenter, kProblem);
    ui::Button* confirm =
        MakeButton(scene, window, "Confirm Join", "加入", st.button, {0.5f, 0}, {240, 72}, {-134, 26});
    ui::Button* cancel = MakeButton(scene, window, "Cancel Join", "取消", kSecondary, {0.5f, 0}, {240, 72}, {134, 26});
    // The dialog is built active and hidden only at the end, when its fields, buttons and
    // listeners are in place.
    panel->joinDialog = dialog;
    panel->addressField->onSubmit.AddListener([panel](const std::string&) { panel->ConfirmJoin(); });
    panel->nameField->onSubmit.AddListener([panel](const std::string&) { panel->ConfirmJoin(); });
    confirm->onClick.AddListener([panel] { panel->ConfirmJoin(); });
    cancel->onClick.AddListener([panel] { panel->CloseJoin(); });
    dialog->SetActive(false);
    return panel;
}

void RegisterNetplayTexts() {
    texts::Register({
        {"主持游戏", "Host game"},
        {"加入游戏", "Join game"},
        {"主机地址", "Host address"},
        {"你的名字", "Your name"},
        {"加入", "Join"},
        {"取消", "Cancel"},
        {"请输入主机地址。", "Type the address of the game to join."},
        {"端口要是 1 到 65535 之间的数字。", "A port is a number from 1 to 65535."},
        {"主机地址要像 192.168.1.20 这样，可以加上 :端口。",
         "An address looks like 192.168.1.20, with :port after it if need be."},
        {"请输入你的名字。", "Type the name the others see."},
    });
}

}  // namespace shell
