// The check of the name a joining player gives: it must already be what the chat's clean-up of
// typed text makes of it (no control characters, well-formed, at most a companion name's
// length), hold more than blanks, and pass the word filter the game uses for names.
#pragma once

#include <string>
#include <string_view>

namespace ew::netplay {

// Empty when the name may be used, else why not.
std::string PlayerNameProblem(std::string_view name);

}  // namespace ew::netplay
