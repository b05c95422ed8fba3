// What a desktop host asks of the operating system: opening a web page in the player's
// browser, and the machine's memory size (the game picks its first graphics level from it).
#pragma once

#include <string>

namespace ew {

// Opens an http, https or mailto address with the system's handler; false for any other
// address or when the system refuses.
bool OpenUrl(const std::string& url);

// Installed memory in megabytes; 0 when it cannot be told.
int QuerySystemMemoryMB();

}  // namespace ew
