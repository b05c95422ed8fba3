// The advert placement facade: every placement the game shows goes through ShowAD, and the host
// reports a watched rewarded video back through Video_CallBack on the object named "ADManager",
// which runs the callback stored for the most recent placement. The manager, the placement and
// the callbacks belong to the running game (its engine's services): a second engine in the same
// process has its own, and nothing outlives the engine it was made in.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "rewards/ADName.h"

namespace ew {
class Scene;
}

namespace rewards {

class ADManager : public ew::Component {
public:
    using CallBack = std::function<void()>;
    using CallBackMap = std::array<CallBack, kADNameCount>;

    static void ShowAD(ADName adName, CallBack callBack);
    static void ShowAD(const std::string& adName);
    static void Video_CallBack();
    static void SetCallBack(ADName adName, CallBack callBack);
    static ADManager* CreateInstance();
    static void InitCallBacks();
    static ADManager* Instance();
    // `callBack` wrapped to run at most once: a grant given for one request, however often or
    // late the host reports that video watched.
    static CallBack OnceOnly(CallBack callBack);

    static ADName CurrentAD();
    static CallBackMap& CallBackDictionary();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Set when CreateInstance built the map for this instance: its Start must not wipe the
    // callback of the placement that made it, or that first reward would be lost.
    bool createdForPlacement_ = false;

    // The static calls are views onto the state of the running game's engine.
    struct State;
    static State& state();
};

}  // namespace rewards
