// Fuzzes the save-file decoder end to end: NRBF records, the class registry of every block kind,
// the dictionaries and the references between blocks. Any bytes give a Save or an exception.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

#include "persistence/SaveFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto save = Serialization::DecodeSave(std::span<const std::uint8_t>(data, size));
        if (save) Serialization::ReleaseSave(*save);
    } catch (const std::exception&) {
        // a clear error is the expected answer to a bad file
    }
    return 0;
}
