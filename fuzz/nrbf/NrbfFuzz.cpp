// libFuzzer target for the save-file reader: decoding, JSON rendering, mapping onto the
// sample save classes and re-encoding must never crash, whatever the bytes.
#include "engine/nrbf/SampleModel.h"

#include "engine/nrbf/Json.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/Writer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ew::nrbf;
    std::span<const uint8_t> bytes(data, size);
    Graph g;
    try {
        DecodeInto(bytes, g);
    } catch (const FormatError&) {
        return 0;
    }
    (void)RenderJson(g, false);
    // A decoded graph re-encodes and decodes again.
    try {
        std::vector<uint8_t> again = Encode(g);
        Decode(again);
    } catch (const MappingError&) {
    } catch (const FormatError&) {
        std::abort();  // what we wrote must be readable
    }
    try {
        sample::SampleMap().FromGraph<sample::Save>(g);
    } catch (const MappingError&) {
    }
    return 0;
}
