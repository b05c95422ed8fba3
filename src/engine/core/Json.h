// A small streaming JSON writer for dumps and statistics files (no reader: the game reads no JSON).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ew {

class JsonWriter {
public:
    explicit JsonWriter(bool pretty = true) : pretty_(pretty) {}

    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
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
    JsonWriter& Value(float v) { return Value(static_cast<double>(v)); }
    JsonWriter& Null();

    template <class T>
    JsonWriter& Field(std::string_view key, const T& value) {
        Key(key);
        return Value(value);
    }

    const std::string& str() const { return out_; }
    static std::string Escape(std::string_view text);

private:
    void BeforeValue();
    void Newline();

    std::string out_;
    std::vector<bool> first_;  // per open container: no element written yet
    bool pretty_;
    bool afterKey_ = false;
};

}  // namespace ew
