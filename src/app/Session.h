// What every run of the game sets up before its scene: the data folder (--data-dir) and the
// preference store in it. The session flushes the store when it ends.
#pragma once

#include <string>

namespace ew::app {

struct Options;

class Session {
public:
    // Throws std::runtime_error with a readable message when the data folder cannot be made.
    explicit Session(const Options& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

}  // namespace ew::app
