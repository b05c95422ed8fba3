/*
 * Runs coroutines in steps and decides when each one continues. Start and a co_await on another
 * routine both go through Adopt, which gives the coroutine an entry, and Resume, which runs it to
 * its next wait. At a co_await, await_transform records in the entry what is awaited, and the two
 * phase methods later resume the entries whose wait is over. A finished child resumes its parent
 * through Finish instead. Stopped or finished entries stay in entries_ until Collect runs with no
 * routine executing.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"

namespace ew {

// Rethrows the current exception only to learn its type. Returning normally takes the coroutine to
// its final suspend point, so Resume sees it as done and a waiting parent continues as after a
// normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

namespace {
std::unordered_map<std::uint64_t, std::function<bool()>>& StashedConditions() {
    static std::unordered_map<std::uint64_t, std::function<bool()>> stash;
    return stash;
}
std::uint64_t g_nextCondition = 1;
}  // namespace

std::uint64_t StashRoutineCondition(std::function<bool()> condition) {
    std::uint64_t id = g_nextCondition++;
    StashedConditions().emplace(id, std::move(condition));
    return id;
}

// Moves the condition out, so an id works once; an unknown id gives an empty function, which
// ResumeUpdatePhase treats as already true.
std::function<bool()> TakeRoutineCondition(std::uint64_t id) {
    auto& stash = StashedConditions();
    auto it = stash.find(id);
    if (it == stash.end()) return {};
    std::function<bool()> f = std::move(it->second);
    stash.erase(it);
    return f;
}

namespace {
void MarkWait(RoutineEntry* entry, RoutineWait wait) {
    entry->wait = wait;
    // ResumeUpdatePhase skips entries whose waitedFrame is not below the current frame, so a wait
    // begun in frame 10 ends in frame 11 at the earliest, even Seconds{0}.
    entry->waitedFrame = entry->scheduler->Frame();
}
}  // namespace

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
    MarkWait(entry, RoutineWait::NextFrame);
    return {entry};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) {
    MarkWait(entry, RoutineWait::EndOfFrame);
    return {entry};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(Seconds s) {
    MarkWait(entry, RoutineWait::Seconds);
    // Counted from the clock of the current phase, so overshoot is not made up: a half-second wait
    // begun at 12.0 and resumed at 12.6 is next due at 13.1, not 13.0.
    entry->wakeTime = entry->scheduler->Time() + s.seconds;
    return {entry};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(Until u) {
    MarkWait(entry, RoutineWait::Until);
    entry->condition = TakeRoutineCondition(u.id);
    return {entry};
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(Routine child) {
    // The child runs now, as its own entry; this routine waits until the child has finished.
    RoutineScheduler* scheduler = entry->scheduler;
    // The entry now owns the coroutine frame, so the destructor of child finds an empty handle and
    // does not destroy it again.
    auto handle = child.Release();
    if (!handle) {
        MarkWait(entry, RoutineWait::NextFrame);
        return {entry};
    }
    RoutineEntry* childEntry = scheduler->Adopt(entry->owner, handle, entry);
    MarkWait(entry, RoutineWait::Child);
    // Must be set before the child runs: Finish clears this link only if it points to the child,
    // and the null check below is how a child that ended at once is noticed.
    entry->child = childEntry;
    scheduler->Resume(childEntry);
    if (entry->child == nullptr) {
        entry->wait = RoutineWait::None;
        return {entry, true};
    }
    return {entry};
}

RoutineScheduler::~RoutineScheduler() { StopEverything(); Collect(); }

// Ids grow in the order entries are appended, which keeps entries_ sorted by id for the searches
// in both phases. Entries are held by pointer so that their addresses survive growth of the
// vector. The promise needs its entry before the first resume, because await_transform reads it.
RoutineEntry* RoutineScheduler::Adopt(const void* owner, Routine::Handle handle, RoutineEntry* parent) {
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->handle = handle;
    entry->scheduler = this;
    entry->parent = parent;
    handle.promise().entry = entry.get();
    entries_.push_back(std::move(entry));
    return entries_.back().get();
}

RoutineId RoutineScheduler::Start(const void* owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return 0;
    RoutineEntry* entry = Adopt(owner, handle, nullptr);
    RoutineId id = entry->id;
    Resume(entry);
    return id;
}

// Steps can nest, as a routine may start another or await a child; depth_ counts them so that
// Collect waits for the outermost. A routine stopped during its own step is destroyed here, once
// it has suspended.
void RoutineScheduler::Resume(RoutineEntry* entry) {
    if (entry->finished) return;
    entry->wait = RoutineWait::None;
    entry->running = true;
    ++depth_;
    entry->handle.resume();
    --depth_;
    entry->running = false;
    if (entry->handle.done() || entry->finished) {
        Finish(entry);
    }
}

void RoutineScheduler::Finish(RoutineEntry* entry) {
    bool wasFinished = entry->finished && !entry->handle;
    if (wasFinished) return;
    entry->finished = true;
    if (entry->running) return;  // destroyed once it suspends
    if (entry->handle) {
        entry->handle.destroy();
        entry->handle = {};
    }
    RoutineEntry* parent = entry->parent;
    entry->parent = nullptr;
    if (parent && !parent->finished && parent->child == entry) {
        // Cleared before the parent is resumed, since the parent may at once wait for another
        // child and set it anew.
        parent->child = nullptr;
        // A parent still inside its own step (the child ended before it could suspend) goes on by itself.
        if (!parent->running) Resume(parent);
    }
}

void RoutineScheduler::StopEntry(RoutineEntry* entry) {
    if (entry->finished && !entry->handle) return;
    // Stopping a routine stops the child it waits for; its parent is not resumed.
    if (entry->child) {
        RoutineEntry* child = entry->child;
        entry->child = nullptr;
        // Both links are cut before the recursion, so stopping the child does not reach back into
        // this entry.
        child->parent = nullptr;
        StopEntry(child);
    }
    if (entry->parent) {
        if (entry->parent->child == entry) entry->parent->child = nullptr;
        entry->parent = nullptr;
    }
    entry->finished = true;
    // Destroying a coroutine that is not suspended is undefined, so a running one is only marked
    // and Resume destroys it later.
    if (!entry->running && entry->handle) {
        entry->handle.destroy();
        entry->handle = {};
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& entry : entries_) {
        if (entry->id == id) {
            StopEntry(entry.get());
            break;
        }
    }
    Collect();
}

void RoutineScheduler::StopAll(const void* owner) {
    // Goes by index because destroying a frame runs the destructors of its locals, and one that
    // starts a routine would grow entries_ and invalidate iterators. A child has its parent's
    // owner, so both match here.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i]->owner == owner) StopEntry(entries_[i].get());
    }
    Collect();
}

void RoutineScheduler::StopEverything() {
    for (std::size_t i = 0; i < entries_.size(); ++i) StopEntry(entries_[i].get());
}

void RoutineScheduler::Collect() {
    if (depth_ > 0) return;  // entries may be referenced by the routine that is running
    std::erase_if(entries_, [](const std::unique_ptr<RoutineEntry>& e) { return e->finished && !e->handle; });
}

// Ids are collected first, so routines started during the phase wait for a later one. With entries
// 3, 5 and 8 the cursor moves forward once over the list instead of searching from the start for
// each id.
void RoutineScheduler::ResumeUpdatePhase(std::int64_t frame, double time) {
    SetClock(frame, time);
    // Only routines that were waiting when the phase began are considered, each at most once.
    std::vector<RoutineId> snapshot;
    snapshot.reserve(entries_.size());
    for (auto& entry : entries_) {
        if (!entry->finished) snapshot.push_back(entry->id);
    }
    std::size_t cursor = 0;
    for (RoutineId id : snapshot) {
        // entries_ only grows during the phase, and keeps its order, so search forward.
        while (cursor < entries_.size() && entries_[cursor]->id < id) ++cursor;
        if (cursor >= entries_.size() || entries_[cursor]->id != id) continue;
        RoutineEntry* entry = entries_[cursor].get();
        // Checked again because a routine resumed earlier in this phase may have stopped this one.
        if (entry->finished || entry->waitedFrame >= frame) continue;
        bool ready = false;
        switch (entry->wait) {
            case RoutineWait::NextFrame: ready = true; break;
            case RoutineWait::Seconds: ready = time >= entry->wakeTime; break;
            case RoutineWait::Until: ready = !entry->condition || entry->condition(); break;
            // A routine waiting for a child is left to Finish, and one waiting for the end of the
            // frame to the other phase.
            default: break;
        }
        if (ready) Resume(entry);
    }
    Collect();
}

void RoutineScheduler::ResumeEndOfFramePhase(std::int64_t frame, double time) {
    SetClock(frame, time);
    std::vector<RoutineId> snapshot;
    for (auto& entry : entries_) {
        // Unlike the update phase, this ignores waitedFrame, so a wait begun earlier in the frame
        // ends in the same frame. One begun during this phase lasts until the next, as each id is
        // visited once.
        if (!entry->finished && entry->wait == RoutineWait::EndOfFrame) snapshot.push_back(entry->id);
    }
    std::size_t cursor = 0;
    for (RoutineId id : snapshot) {
        while (cursor < entries_.size() && entries_[cursor]->id < id) ++cursor;
        if (cursor >= entries_.size() || entries_[cursor]->id != id) continue;
        RoutineEntry* entry = entries_[cursor].get();
        if (!entry->finished && entry->wait == RoutineWait::EndOfFrame) Resume(entry);
    }
    Collect();
}

// True for a waiting routine too, not just one executing. Id 0, which Start returns for an empty
// routine, matches no entry.
bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (auto& entry : entries_) {
        if (entry->id == id) return !entry->finished;
    }
    return false;
}

int RoutineScheduler::Count(const void* owner) const {
    int n = 0;
    for (auto& entry : entries_) n += (!entry->finished && entry->owner == owner) ? 1 : 0;
    return n;
}

int RoutineScheduler::Count() const {
    int n = 0;
    // Finished entries may still be in the list awaiting Collect, so its size would count too
    // many.
    for (auto& entry : entries_) n += entry->finished ? 0 : 1;
    return n;
}

}  // namespace ew
