// A host for tests and headless runs: counts every call and keeps the most recent ones,
// completes rewarded videos at once or never, and answers the three-argument queries from a
// table. A headless run may last hours of game time: what it keeps stays bounded (a count per
// method name, the last kKeptCalls calls).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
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

    static constexpr std::size_t kKeptCalls = 256;

    // The most recent calls, oldest first (all of them while there have been at most kKeptCalls).
    const std::deque<CallRecord>& calls() const { return calls_; }
    // Every call of the run to `method`, however many there were.
    int CountCalls(std::string_view method) const;
    std::uint64_t totalCalls() const { return total_; }

private:
    void Record(CallRecord call);

    std::deque<CallRecord> calls_;
    std::map<std::string, std::uint64_t, std::less<>> counts_;
    std::uint64_t total_ = 0;
};

}  // namespace ew
