// A host for tests and headless runs: records every call, completes rewarded videos at once or
// never, and answers the three-argument queries from a table.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/HostApplication.h"

namespace ew {

class ScriptedHost : public HostApplication {
public:
    struct CallRecord {
        std::string method;
        std::vector<std::string> args;
    };

    // Placements that are rewarded videos, and the scene object and method told when one was
    // watched: the game's names, which it sets.
    std::set<std::string, std::less<>> rewardedMethods;
    std::string rewardTarget;
    std::string rewardMethod;
    bool completeVideos = true;

    // Answers to three-argument calls: host method -> value sent back to (arg1 object, arg2 method).
    std::map<std::string, std::string, std::less<>> answers;

    void Call(std::string_view method) override;
    void Call(std::string_view method, std::string_view arg1, std::string_view arg2, std::string_view arg3) override;

    const std::vector<CallRecord>& calls() const { return calls_; }
    int CountCalls(std::string_view method) const;

private:
    std::vector<CallRecord> calls_;
};

}  // namespace ew
