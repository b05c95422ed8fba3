// Fuzzes the two text readers of the input module: the --script format and the bindings file.
// Both must answer with an error naming a line, never crash, for any bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/InputBindings.h"
#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    ew::InputScript script;
    script.AddAction("equip", {1, 1, {}});
    script.AddAction("click", {1, 1, {}});
    script.Parse(text, &error);
    auto bindings = ew::InputBindings::Parse(text, &error);
    if (bindings) {
        // what parses must print and parse back the same
        auto again = ew::InputBindings::Parse(bindings->ToText(), &error);
        if (!again || again->ToText() != bindings->ToText()) __builtin_trap();
    }
    return 0;
}
