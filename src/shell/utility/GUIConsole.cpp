// Log capture for the on-screen console.
#include "shell/utility/GUIConsole.h"

// A value outside the enum gives null, so the result must be checked before it is used as a string
// if the type may come from a cast.
const char* EnumName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return nullptr;
}

GUIConsole::GUIConsole() { Setup(); }

GUIConsole::~GUIConsole() { Teardown(); }

void GUIConsole::Setup() {
    // Both the constructor and Awake come here. A second subscription would record each line twice
    // and lose the first id, which Teardown needs.
    if (subscription_) return;
    subscription_ = ew::Log::Subscribe(
        [this](ew::LogLevel level, const std::string& text) { HandleLog(text, FromLevel(level)); });
}

// The subscribed callback holds this object's address, so it must be removed before the object
// goes away. Resetting the id to 0 makes the later call, from OnDestroy or the destructor, do
// nothing.
void GUIConsole::Teardown() {
    if (!subscription_) return;
    ew::Log::Unsubscribe(subscription_);
    subscription_ = 0;
}

void GUIConsole::HandleLog(const std::string& message, LogType type) {
    // FromLevel never yields Exception, so with testBuild off the subscribed lines are all dropped
    // here and ReportException is the way in.
    if (!testBuild && type != LogType::Exception) return;
    log.push_back({message, type});
    scroll.y = 99999;  // follow the newest line
}

LogType GUIConsole::FromLevel(ew::LogLevel level) {
    switch (level) {
        case ew::LogLevel::Error: return LogType::Error;
        case ew::LogLevel::Warning: return LogType::Warning;
        case ew::LogLevel::Info: return LogType::Log;
    }
    return LogType::Log;
}

ew::Vector4 GUIConsole::ColorFor(LogType type) {
    switch (type) {
        case LogType::Error:
        case LogType::Exception: return {1, 0, 0, 1};
        case LogType::Warning: return {1, 1, 0, 1};
        default: return {1, 1, 1, 1};
    }
}
