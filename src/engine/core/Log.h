// The one logger of the process. Info, warning and error lines go to stderr (unless muted)
// and to every subscriber, such as the on-screen console and tests that check a warning text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ew {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Returns an id for Unsubscribe.
    static int Subscribe(Listener listener);
    static void Unsubscribe(int id);

    // Lines below this level are not printed to stderr (subscribers still get them).
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleMuted(bool muted);
};

// Collects every line logged while it lives; tests use it to check exact warning texts.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int id_;
};

}  // namespace ew
