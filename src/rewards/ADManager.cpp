#include "rewards/ADManager.h"

#include <memory>
#include <optional>

#include "engine/host/HostBridge.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Services.h"

namespace rewards {

// The advert state of one running game: its manager, the placement shown last and the callback
// of every placement. Each engine has its own (see Services.h).
struct ADManager::State {
    ADManager* instance = nullptr;
    ADName currentAD = ADName::None;
    std::optional<CallBackMap> map;
};

ADManager::State& ADManager::state() { return ew::Services::Current().Get<State>(); }

namespace {

// The scene a manager is made in when a placement needs one and none exists.
ew::Scene* TargetScene() { return ew::Engine::Current() ? &ew::Engine::Current()->scene() : nullptr; }

}  // namespace

ADName ADManager::CurrentAD() { return state().currentAD; }

ADManager::CallBackMap& ADManager::CallBackDictionary() {
    State& st = state();
    if (!st.map) InitCallBacks();
    return *st.map;
}

void ADManager::InitCallBacks() { state().map = CallBackMap{}; }

void ADManager::ShowAD(ADName adName, CallBack callBack) {
    if (adName == ADName::None) return;
    if (!state().instance) CreateInstance();
    state().currentAD = adName;
    SetCallBack(adName, std::move(callBack));
    ShowAD(std::string(EnumName(adName)));
}

void ADManager::ShowAD(const std::string& adName) { ew::HostBridge::Call(adName); }

void ADManager::Video_CallBack() {
    auto& map = CallBackDictionary();
    auto index = static_cast<std::size_t>(state().currentAD);
    if (index < map.size() && map[index]) {
        // a copy: the callback may show another placement and replace its own entry
        CallBack cb = map[index];
        cb();
    }
}

ADManager::CallBack ADManager::OnceOnly(CallBack callBack) {
    if (!callBack) return nullptr;
    auto pending = std::make_shared<CallBack>(std::move(callBack));
    return [pending] {
        // taken out before it runs: a report arriving while it runs finds nothing left to grant
        CallBack once = std::move(*pending);
        *pending = nullptr;
        if (once) once();
    };
}

void ADManager::SetCallBack(ADName adName, CallBack callBack) {
    auto index = static_cast<std::size_t>(adName);
    auto& map = CallBackDictionary();
    if (index < map.size()) map[index] = std::move(callBack);
}

ADManager* ADManager::CreateInstance() {
    ew::Scene* scene = TargetScene();
    if (!scene) return nullptr;
    ew::GameObject* go = scene->CreateObject("ADManager");
    ADManager* manager = go->AddComponent<ADManager>();
    state().instance = manager;
    InitCallBacks();
    manager->createdForPlacement_ = true;
    return manager;
}

ADManager* ADManager::Instance() {
    State& st = state();
    if (st.instance) return st.instance;
    if (ew::Scene* scene = TargetScene()) {
        if (auto* found = scene->FindObjectOfType<ADManager>(true)) {
            st.instance = found;
            return found;
        }
    }
    return CreateInstance();
}

void ADManager::Awake() {
    State& st = ew::Services::Of(*this).Get<State>();
    if (!st.instance) st.instance = this;
    ew::HostBridge::RegisterMethod(this, "Video_CallBack", [](const std::string&) { Video_CallBack(); });
}

void ADManager::Start() {
    if (!createdForPlacement_) InitCallBacks();
    scene().DontDestroyOnLoad(gameObject());
}

void ADManager::OnDestroy() {
    State& st = ew::Services::Of(*this).Get<State>();
    if (st.instance == this) st.instance = nullptr;
}

}  // namespace rewards
