// A small object model that uses every kind of field the XML serialiser supports, shared by the
// serialiser's tests and its fuzz target.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ew::xmltest {

// Two plain structs that list their members once: the Fields template hands each member to a
// visitor under its element name. Machine nests one Part and adds lists of Part and of the four
// scalar kinds. Fields is non-const and passes the members as lvalues, so a visitor can fill them
// as well as read them.
struct Part {
    static constexpr std::string_view XmlName = "Part";
    std::string label;
    std::int32_t count = 0;
    float weight = 0.0f;
    bool spare = false;

    template <class V>
    void Fields(V& v) {
        v("label", label);
        v("count", count);
        v("weight", weight);
        v("spare", spare);
    }
    bool operator==(const Part&) const = default;
};

struct Machine {
    static constexpr std::string_view XmlName = "Machine";
    std::string name = "unnamed";
    bool running = false;
    std::int32_t serial = 0;
    float speed = 0.0f;
    Part main;
    std::vector<Part> parts;
    std::vector<std::string> tags;
    std::vector<std::int32_t> codes;
    std::vector<float> readings;
    // The entries of a vector<bool> are proxies, so a visitor cannot bind one to a bool& as it can
    // with the other lists.
    std::vector<bool> switches;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("running", running);
        v("serial", serial);
        v("speed", speed);
        v("main", main);
        v("parts", parts);
        v("tags", tags);
        v("codes", codes);
        v("readings", readings);
        v("switches", switches);
    }
    // Floats are compared with ==, so a Machine that holds a NaN is unequal even to its own copy.
    bool operator==(const Machine&) const = default;
};

}  // namespace ew::xmltest
