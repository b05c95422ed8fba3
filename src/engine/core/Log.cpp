/*
 * Sends log messages to stderr and to subscribed listeners, using one process-wide state guarded
 * by a mutex. Info, Warning and Error go through Write, which prints and copies the listener list
 * under the lock, then calls the copies after releasing it. LogCapture is itself a subscriber,
 * collecting lines from its construction to its destruction so that they can be searched.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace ew {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    LogLevel consoleLevel = LogLevel::Info;
    bool muted = false;
};

// Built on first use, so a message logged from another file's static initialiser finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    auto& state = State();
    std::vector<Listener> listeners;
    // A string_view need not end in a null, which %s requires, and listeners take a std::string.
    std::string text(message);
    {
        std::lock_guard lock(state.mutex);
        if (!state.muted && static_cast<int>(level) >= static_cast<int>(state.consoleLevel)) {
            std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
        }
        listeners.reserve(state.listeners.size());
        // Because copies are called, a listener that subscribes or unsubscribes during delivery
        // affects later messages, not this one.
        for (auto& [id, listener] : state.listeners) listeners.push_back(listener);
    }
    // Listeners run outside the lock so that one may log or unsubscribe.
    for (auto& listener : listeners) listener(level, text);
}

int Log::Subscribe(Listener listener) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::Unsubscribe(int id) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase_if(state.listeners, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

void Log::SetConsoleMuted(bool muted) {
    std::lock_guard lock(State().mutex);
    State().muted = muted;
}

LogCapture::LogCapture() {
    // The lambda keeps this object's address, so the object must not be copied or moved and has to
    // unsubscribe when destroyed.
    id_ = Log::Subscribe([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}

LogCapture::~LogCapture() { Log::Unsubscribe(id_); }

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : lines_) {
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& line : lines_) n += line.level == level ? 1 : 0;
    return n;
}

}  // namespace ew
