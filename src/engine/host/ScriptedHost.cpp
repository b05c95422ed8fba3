// The scripted host: calls recorded, videos completed at once, queries answered from a table.
#include "engine/host/ScriptedHost.h"

#include "engine/host/HostBridge.h"

namespace ew {

void ScriptedHost::Call(std::string_view method) {
    calls_.push_back({std::string(method), {}});
    if (completeVideos && rewardedMethods.count(method)) HostBridge::Post(rewardTarget, rewardMethod, "");
}

void ScriptedHost::Call(std::string_view method, std::string_view arg1, std::string_view arg2, std::string_view arg3) {
    calls_.push_back({std::string(method), {std::string(arg1), std::string(arg2), std::string(arg3)}});
    auto it = answers.find(method);
    if (it != answers.end()) HostBridge::Post(std::string(arg1), std::string(arg2), it->second);
}

int ScriptedHost::CountCalls(std::string_view method) const {
    int n = 0;
    for (const auto& c : calls_) n += c.method == method ? 1 : 0;
    return n;
}

}  // namespace ew
