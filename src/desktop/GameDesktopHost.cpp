// This game's desktop host: its placements, its save folder and its erase confirmation.
#include "desktop/GameDesktopHost.h"

#include "desktop/DesktopHost.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "persistence/prefs/Serialization.h"
#include "rewards/HostVideos.h"
#include "shell/messagebox/MoxMessageBox.h"

namespace ew {

std::shared_ptr<DesktopHost> InstallGameDesktopHost(Engine& engine, const std::string& startSceneName) {
    DesktopHostSettings settings;
    settings.rewardedPlacements = rewards::RewardedPlacementNames();
    settings.startSceneName = startSceneName;
    settings.dataFolders = {std::string(Serialization::saveFolderName)};
    auto host = InstallDesktopHost(engine, std::move(settings));
    host->confirmErase = [](DesktopHost::Answer answer) {
        // a box that cannot show answers its handler with "yes" at once: never for an erase
        MoxMessageBox* box = MoxMessageBox::Instance();
        if (!box || !box->CanMsgBoxShow()) {
            Log::Warning("Host: no message box to confirm the erase; nothing is erased");
            answer(false);
            return;
        }
        MoxMessageBox::Show("清除数据", "确定要清除全部游戏数据吗？\n存档和设置都会被删除，无法恢复。", MoxMsgBoxType::YES_NO,
                            [answer](MoxMsgBoxResponse r) { answer(r == MoxMsgBoxResponse::YES); });
    };
    return host;
}

}  // namespace ew
