// The project's one JSON writer, streaming, for state dumps, statistics files and the save-file
// dump (no reader: the game reads no JSON).
//   - Strings are UTF-8; ill-formed bytes are written as U+FFFD (the rule of engine/core/Utf8.h),
//     so the output is always valid JSON.
//   - Numbers are written in the shortest form that reads back to the same value (a float as a
//     float, so 0.1f prints as 0.1); NaN and infinities print as null, as JSON has neither.
//   - Pretty output puts each member on its own line, indented by two spaces; a container begun
//     with JsonLayout::OneLine keeps itself and everything in it on one line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ew {

enum class JsonLayout { Lines, OneLine };

class JsonWriter {
public:
    explicit JsonWriter(bool pretty = true) : pretty_(pretty) {}

    JsonWriter& BeginObject(JsonLayout layout = JsonLayout::Lines);
    JsonWriter& EndObject();
    JsonWriter& BeginArray(JsonLayout layout = JsonLayout::Lines);
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);

    JsonWriter& Value(std::string_view text);
    JsonWriter& Value(const char* text) { return Value(std::string_view(text)); }
    JsonWriter& Value(const std::string& text) { return Value(std::string_view(text)); }
    JsonWriter& Value(bool b);
    JsonWriter& Value(int v) { return Value(static_cast<long long>(v)); }
    JsonWriter& Value(unsigned v) { return Value(static_cast<unsigned long long>(v)); }
    JsonWriter& Value(long v) { return Value(static_cast<long long>(v)); }
    JsonWriter& Value(unsigned long v) { return Value(static_cast<unsigned long long>(v)); }
    JsonWriter& Value(long long v);
    JsonWriter& Value(unsigned long long v);
    JsonWriter& Value(double v);
    JsonWriter& Value(float v);
    JsonWriter& Null();

    template <class T>
    JsonWriter& Field(std::string_view key, const T& value) {
        Key(key);
        return Value(value);
    }

    const std::string& str() const { return out_; }
    static std::string Escape(std::string_view text);

private:
    struct Open {
        bool empty;    // no element written yet
        bool oneLine;  // set for a OneLine container and everything inside it
    };
    void BeforeValue();
    void Newline(bool oneLine);
    JsonWriter& Begin(char bracket, JsonLayout layout);
    JsonWriter& End(char bracket);
    template <class F>
    JsonWriter& Number(F v);

    std::string out_;
    std::vector<Open> open_;
    bool pretty_;
    bool afterKey_ = false;
};

}  // namespace ew
