// Player names.
#include "netplay/PlayerName.h"

#include "chat/WordFilter.h"

namespace ew::netplay {

std::string PlayerNameProblem(std::string_view name) {
    if (name.find_first_not_of(' ') == std::string_view::npos)
        return "the name is empty";
    // The name is compared with its cleaned form, not replaced by it, so a name that needs any
    // repair is refused.
    if (chat::CleanInput(name, chat::kMaxNameChars) != name)
        return "the name holds characters a name may not, or is too long";
    // Built on first use and kept for later calls.
    static const chat::WordFilter filter(chat::WordFilter::BuiltInList());
    if (!filter.IsClean(name))
        return "the name is not allowed";
    return {};
}

}  // namespace ew::netplay
