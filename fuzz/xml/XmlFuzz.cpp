// Fuzzes the XML reader: any bytes must either read as an object or be refused with a message,
// never crash; and what reads must print and read back to the same document.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/xml/SampleTypes.h"
#include "engine/xml/XmlSerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Serializer = ew::XmlSerializer<ew::xmltest::Machine>;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ew::XmlReadReport report;
    auto machine = Serializer::FromText(text, report);
    if (machine.has_value() == report.Failed())
        __builtin_trap();  // a value xor an error
    if (machine) {
        const std::string printed = Serializer::ToText(*machine);
        ew::XmlReadReport again;
        auto reread = Serializer::FromText(printed, again);
        if (!reread || !again.warnings.empty() || Serializer::ToText(*reread) != printed)
            __builtin_trap();
    }
    return 0;
}
