#include "rewards/ADManager.h"

#include <memory>
#include <optional>

#include "engine/host/HostBridge.h"
#include "engine/scene/Engine.h"

namespace rewards {
namespace {

std::optional<ADManager::CallBackMap>& Map() {
    static std::optional<ADManager::CallBackMap> map;
    return map;
}

ew::Scene* g_scene = nullptr;

ew::Scene* TargetScene() {
    if (g_scene) return g_scene;
    return ew::Engine::Current() ? &ew::Engine::Current()->scene() : nullptr;
}

}  // namespace

ADManager::CallBackMap& ADManager::CallBackDictionary() {
    if (!Map()) InitCallBacks();
    return *Map();
}

void ADManager::InitCallBacks() { Map() = CallBackMap{}; }

void ADManager::SetScene(ew::Scene* scene) { g_scene = scene; }

void ADManager::ResetForTests() {
    instance = nullptr;
    currentAD = ADName::None;
    Map().reset();
    g_scene = nullptr;
}

void ADManager::ShowAD(ADName adName, CallBack callBack) {
    if (adName == ADName::None) return;
    if (!instance) CreateInstance();
    currentAD = adName;
    SetCallBack(adName, std::move(callBack));
    ShowAD(std::string(EnumName(adName)));
}

void ADManager::ShowAD(const std::string& adName) { ew::HostBridge::Call(adName); }

void ADManager::Video_CallBack() {
    auto& map = CallBackDictionary();
    auto index = static_cast<std::size_t>(currentAD);
    if (index < map.size() && map[index]) {
        // a copy: the callback may show another placement and replace its own entry
        CallBack cb = map[index];
        cb();
    }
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
    instance = manager;
    InitCallBacks();
    manager->createdForPlacement_ = true;
    return manager;
}

ADManager* ADManager::Instance() {
    if (instance) return instance;
    if (ew::Scene* scene = TargetScene()) {
        if (auto* found = scene->FindObjectOfType<ADManager>(true)) {
            instance = found;
            return instance;
        }
    }
    return CreateInstance();
}

void ADManager::Awake() {
    if (!instance) instance = this;
    ew::HostBridge::RegisterMethod(this, "Video_CallBack", [](const std::string&) { Video_CallBack(); });
}

void ADManager::Start() {
    if (!createdForPlacement_) InitCallBacks();
    scene().DontDestroyOnLoad(gameObject());
}

void ADManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace rewards
