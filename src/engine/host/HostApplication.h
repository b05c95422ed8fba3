// The host application that embeds the game (on a phone, its activity; on a desktop, the game's
// own desktop host). The game calls host methods by name, with no arguments or with three text
// arguments; the host answers later by posting a message to a scene object by name.
#pragma once

#include <string>
#include <string_view>

namespace ew {

class HostApplication {
public:
    virtual ~HostApplication() = default;
    virtual void Call(std::string_view method) = 0;
    virtual void Call(std::string_view method, std::string_view arg1, std::string_view arg2, std::string_view arg3) = 0;
    // Runs once a frame before any game step, for hosts that work over time (a video that counts
    // down).
    virtual void Tick(float /*unscaledDeltaTime*/) {}
};

// Outside a phone application every call is a silent no-op and nothing ever answers.
class NullHost : public HostApplication {
public:
    void Call(std::string_view) override {}
    void Call(std::string_view, std::string_view, std::string_view, std::string_view) override {}
};

}  // namespace ew
