// The on-screen log console of test builds: it keeps every log line (and, in any build, every
// reported exception) as a LogEntry and scrolls to the newest. Drawing comes with the interface
// toolkit; until then it is the capture and the colour rule.
//
// It listens from the moment it is created, not from its first Awake: the console panel is
// built hidden and wakes only when F4 first shows it, and the lines a player opens it for were
// logged long before that.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/Component.h"

// The log kinds, with the platform's numbering.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* EnumName(LogType type);

struct LogEntry {
    std::string message;
    LogType type = LogType::Log;
};

class GUIConsole : public ew::Component {
public:
#ifdef NDEBUG
    static constexpr bool kTestBuild = false;
#else
    static constexpr bool kTestBuild = true;
#endif

    std::vector<LogEntry> log;
    ew::Vector2 scroll{0, 0};
    // Ordinary lines are kept only in test builds; exceptions always.
    bool testBuild = kTestBuild;

    GUIConsole();
    ~GUIConsole() override;

    // Subscribes to the engine log (once); a new console already has. Awake calls it too.
    void Setup();
    void Teardown();
    bool subscribed() const { return subscription_ != 0; }

    void Awake() override { Setup(); }
    void OnDestroy() override { Teardown(); }

    void HandleLog(const std::string& message, LogType type);
    void ReportException(const std::string& message) { HandleLog(message, LogType::Exception); }

    static LogType FromLevel(ew::LogLevel level);
    // Red for errors and exceptions, yellow for warnings, white otherwise (RGBA).
    static ew::Vector4 ColorFor(LogType type);

private:
    int subscription_ = 0;
};
