// The default table of the game's bindings.
#include "player/GameBindings.h"

namespace ew {

// Within an axis, both key pairs name the right or forward key first; a new pair must keep that
// order to steer the same way. The triggers are pad axes, yet serve as sources for the buttons Dig
// and Place.
InputBindings GameBindings() {
    using S = InputSource;
    InputBindings b;
    b.axes["Horizontal"] = {S::KeyPair("d", "a"), S::KeyPair("right", "left"), S::PadAxis("leftx")};
    b.axes["Vertical"] = {S::KeyPair("w", "s"), S::KeyPair("up", "down"), S::PadAxis("lefty")};
    b.axes["Mouse X"] = {S::PadAxis("rightx")};
    b.axes["Mouse Y"] = {S::PadAxis("righty")};
    b.buttons["Jump"] = {S::Key("space"), S::PadButton("a")};
    b.buttons["Dig"] = {S::Mouse(0), S::PadAxis("righttrigger")};
    b.buttons["Place"] = {S::Mouse(1), S::PadAxis("lefttrigger")};
    b.buttons["Fire"] = {S::Key("f"), S::PadButton("x")};
    b.toggles["Fly"] = {S::Key("v"), S::PadButton("y")};
    b.buttons["Dismount"] = {S::Key("x"), S::PadButton("b")};
    b.buttons["Inventory"] = {S::Key("e"), S::PadButton("back")};
    b.buttons["Back"] = {S::Key("escape"), S::PadButton("start")};
    // These share the mouse buttons with Dig and Place, so one click drives both names. DragoInput
    // reads its attacks and shift under the Fire names.
    b.buttons["Fire1"] = {S::Mouse(0)};
    b.buttons["Fire2"] = {S::Mouse(1)};
    b.buttons["Fire3"] = {S::Key("left shift")};
    return b;
}

DefaultBindings GameDefaultBindings() {
    return {GameBindings(), "Emberwild input bindings"};
}

}  // namespace ew
