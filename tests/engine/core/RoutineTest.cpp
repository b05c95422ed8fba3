/*
 * Drives coroutine routines through hand-made frames and checks when each wait resumes. A routine
 * runs inside Start up to its first wait; after that the scheduler resumes it from the update
 * phase or the end-of-frame phase, depending on what it awaits. Routines report through references
 * to the test's logs and counters, which must therefore outlive the last resume. The owner passed
 * to Start is only an address, used to stop or count a group of routines together.
 */
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace ew {
namespace {

// Drives the scheduler through frames the way the engine does, without any scene.
struct Clock {
    RoutineScheduler scheduler;
    std::int64_t frame = 0;
    double time = 0;
    // The clock is set before either phase runs, so waits begun in this frame measure from its
    // time. The log marks are pushed just before each phase, which places every resume after the
    // mark of its own phase.
    void Frame(double dt, std::vector<std::string>* log = nullptr) {
        ++frame;
        time += dt;
        scheduler.SetClock(frame, time);
        if (log) log->push_back("update" + std::to_string(frame));
        scheduler.ResumeUpdatePhase(frame, time);
        if (log) log->push_back("late" + std::to_string(frame));
        scheduler.ResumeEndOfFramePhase(frame, time);
    }
};

Routine Steps(std::vector<std::string>& log) {
    log.push_back("start");
    co_await NextFrame{};
    log.push_back("next");
    co_await EndOfFrame{};
    log.push_back("end");
    co_await EndOfFrame{};
    log.push_back("end2");
}

TEST(Routine, RunsAtOnceThenResumesAtTheRightPlacesOfTheFrame) {
    Clock c;
    std::vector<std::string> log;
    c.Frame(0.1);
    c.scheduler.Start(this, Steps(log));  // started during frame 1's update step
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    log.clear();
    c.Frame(0.1, &log);
    // the end-of-frame wait is met in the same frame it was asked for, the second one a frame later
    EXPECT_EQ(log, (std::vector<std::string>{"update2", "next", "late2", "end"}));
    log.clear();
    c.Frame(0.1, &log);
    EXPECT_EQ(log, (std::vector<std::string>{"update3", "late3", "end2"}));
    EXPECT_EQ(c.scheduler.Count(), 0);
}

Routine WaitSeconds(float s, int& done) {
    co_await Seconds{s};
    ++done;
}

TEST(Routine, SecondsCountGameTimeAndNeverResumeInTheSameFrame) {
    Clock c;
    int done = 0;
    c.Frame(0.25);
    c.scheduler.Start(this, WaitSeconds(0.5f, done));
    // The wait began at 0.25 and is due at 0.75; this frame only reaches 0.5. Steps of 0.25 are
    // exact in binary, so rounding cannot shift the frame that ends it.
    c.Frame(0.25);
    EXPECT_EQ(done, 0);
    c.Frame(0.25);  // 0.5 s have passed
    EXPECT_EQ(done, 1);
    int zero = 0;
    c.scheduler.Start(this, WaitSeconds(0, zero));
    EXPECT_EQ(zero, 0);
    c.Frame(0.25);
    EXPECT_EQ(zero, 1);
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child");
    co_await NextFrame{};
    log.push_back("child done");
}

Routine Instant(std::vector<std::string>& log) {
    log.push_back("instant");
    co_return;
}

Routine Parent(std::vector<std::string>& log) {
    // A child that finishes without waiting does not cost a frame: the parent goes on within the
    // same Start call. The next child does wait, and when it ends the parent finishes in that same
    // frame.
    co_await Instant(log);
    log.push_back("after instant");
    co_await Child(log);
    log.push_back("parent done");
}

TEST(Routine, WaitsForAChildRoutine) {
    Clock c;
    std::vector<std::string> log;
    c.Frame(0.1);
    c.scheduler.Start(this, Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"instant", "after instant", "child"}));
    c.Frame(0.1);
    EXPECT_EQ(log.back(), "parent done");
}

Routine Forever(int& ticks) {
    for (;;) {
        // Counting before the wait means Start itself gives the first tick.
        ++ticks;
        co_await NextFrame{};
    }
}

Routine UntilFlag(bool& flag, int& done) {
    co_await Until{[&] { return flag; }};
    ++done;
}

TEST(Routine, StopOneOrAllOfAnOwner) {
    Clock c;
    int a = 0, b = 0, other = 0;
    int ownerA, ownerB;
    RoutineId first = c.scheduler.Start(&ownerA, Forever(a));
    c.scheduler.Start(&ownerA, Forever(b));
    c.scheduler.Start(&ownerB, Forever(other));
    c.Frame(0.1);
    c.scheduler.Stop(first);
    c.Frame(0.1);
    // One tick at Start plus one per frame until stopped: the first routine saw one frame, the
    // second two, and the other owner's, never stopped, three.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    c.scheduler.StopAll(&ownerA);
    c.Frame(0.1);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(other, 4);
    EXPECT_EQ(c.scheduler.Count(&ownerA), 0);
    EXPECT_EQ(c.scheduler.Count(&ownerB), 1);

    bool flag = false;
    int done = 0;
    c.scheduler.Start(&ownerB, UntilFlag(flag, done));
    c.Frame(0.1);
    EXPECT_EQ(done, 0);
    flag = true;
    c.Frame(0.1);
    EXPECT_EQ(done, 1);
}

Routine StopsItself(RoutineScheduler& s, const void* owner, int& after) {
    s.StopAll(owner);  // takes effect at the next wait
    co_await NextFrame{};
    ++after;
}

Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

TEST(Routine, StoppingItselfAndThrowingEndOnlyThatRoutine) {
    Clock c;
    int after = 0, ticks = 0;
    int owner = 0;
    c.scheduler.Start(&owner, StopsItself(c.scheduler, &owner, after));
    c.Frame(0.1);
    EXPECT_EQ(after, 0);
    LogCapture logs;
    Log::SetConsoleMuted(true);
    c.scheduler.Start(this, Throws());
    c.scheduler.Start(this, Forever(ticks));
    c.Frame(0.1);
    c.Frame(0.1);
    Log::SetConsoleMuted(false);
    EXPECT_TRUE(logs.Contains("boom"));
    // The exception surfaces in the first frame after Start, yet this routine still gets its tick
    // at Start and one in each of the two frames. It is also the one routine left in the count.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(c.scheduler.Count(), 1);
}

}  // namespace
}  // namespace ew

namespace ew {
namespace {

// The pointer is taken by value, so the coroutine keeps its own copy across the wait, and the
// condition holds another.
Routine WaitOnShared(std::shared_ptr<int> value, int& done) {
    auto ready = [value] { return *value > 0; };  // named first: see the note on Until
    co_await Until{ready};
    ++done;
}

TEST(Routine, AConditionHoldingSharedStateKeepsItsCountsRight) {
    RoutineScheduler s;
    auto value = std::make_shared<int>(0);
    int done = 0;
    s.Start(this, WaitOnShared(value, done));
    s.ResumeUpdatePhase(1, 0.1);
    *value = 1;
    s.ResumeUpdatePhase(2, 0.2);
    EXPECT_EQ(done, 1);
    // Only the test's own pointer remains, so the finished routine released the copies held by its
    // parameter, the lambda and the wait. A higher count would mean a leak, a lower one a double
    // release.
    EXPECT_EQ(value.use_count(), 1);
}

}  // namespace
}  // namespace ew
