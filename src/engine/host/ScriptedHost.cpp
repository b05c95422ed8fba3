// The scripted host: calls recorded, videos completed at once, queries answered from a table.
#include "engine/host/ScriptedHost.h"

#include "engine/host/HostBridge.h"

namespace ew {

// Each call is recorded first and then may post an answer to HostBridge, which only queues it, so
// the game gets its reply at a later delivery and not inside its own call.
void ScriptedHost::Record(CallRecord call) {
    auto it = counts_.find(call.method);
    if (it == counts_.end()) it = counts_.emplace(call.method, 0).first;
    ++it->second;
    ++total_;
    calls_.push_back(std::move(call));
    // The 257th call pushes out the first, while its count and the total stay.
    if (calls_.size() > kKeptCalls) calls_.pop_front();
}

void ScriptedHost::Call(std::string_view method) {
    Record({std::string(method), {}});
    if (completeVideos && rewardedMethods.count(method)) HostBridge::Post(rewardTarget, rewardMethod, "");
}

void ScriptedHost::Call(std::string_view method, std::string_view arg1, std::string_view arg2, std::string_view arg3) {
    Record({std::string(method), {std::string(arg1), std::string(arg2), std::string(arg3)}});
    auto it = answers.find(method);
    // The third argument is recorded but plays no part in the answer.
    if (it != answers.end()) HostBridge::Post(std::string(arg1), std::string(arg2), it->second);
}

int ScriptedHost::CountCalls(std::string_view method) const {
    auto it = counts_.find(method);
    return it == counts_.end() ? 0 : static_cast<int>(it->second);
}

}  // namespace ew
