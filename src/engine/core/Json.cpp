// JSON writing; the rules are in Json.h.
#include "engine/core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/Utf8.h"

namespace ew {

// Decodes and re-encodes, so an ill-formed byte has become U+FFFD before any escaping is decided.
// The result includes its surrounding quotes.
std::string JsonWriter::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (utf8::Step s : utf8::Steps(text)) {
        if (s.codePoint >= 0x80) {  // an invalid step is U+FFFD here
            utf8::Append(out, s.codePoint);
            continue;
        }
        auto c = static_cast<unsigned char>(s.codePoint);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // JSON forbids raw characters below 0x20, so those without a short escape get a
                // four-digit hex one, 0x1f as 001f. That is six characters and a terminator,
                // within the eight bytes.
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
    return out;
}

void JsonWriter::Newline(bool oneLine) {
    if (!pretty_ || oneLine) return;
    out_ += '\n';
    out_.append(open_.size() * 2, ' ');
}

// Writes the comma, line break and indent due before an element. A key takes them for its whole
// member and sets afterKey_, so the value that follows adds nothing. With no container open,
// nothing separates two values.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!open_.empty()) {
        if (!open_.back().empty) out_ += ',';
        open_.back().empty = false;
        Newline(open_.back().oneLine);
    }
}

JsonWriter& JsonWriter::Begin(char bracket, JsonLayout layout) {
    BeforeValue();
    out_ += bracket;
    bool inOneLine = !open_.empty() && open_.back().oneLine;
    // Pushed after BeforeValue, which must act on the parent's state. A Lines container inside a
    // OneLine one still stays on that line.
    open_.push_back({true, inOneLine || layout == JsonLayout::OneLine});
    return *this;
}

JsonWriter& JsonWriter::End(char bracket) {
    // Needs an open container, as back() on an empty vector is undefined. Popping before Newline
    // gives the bracket the parent's indent; an empty container gets no line break.
    Open closing = open_.back();
    open_.pop_back();
    if (!closing.empty) Newline(closing.oneLine);
    out_ += bracket;
    return *this;
}

JsonWriter& JsonWriter::BeginObject(JsonLayout layout) { return Begin('{', layout); }
JsonWriter& JsonWriter::EndObject() { return End('}'); }
JsonWriter& JsonWriter::BeginArray(JsonLayout layout) { return Begin('[', layout); }
JsonWriter& JsonWriter::EndArray() { return End(']'); }

JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    out_ += Escape(key);
    out_ += pretty_ ? ": " : ":";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::Value(std::string_view text) {
    BeforeValue();
    out_ += Escape(text);
    return *this;
}

JsonWriter& JsonWriter::Value(bool b) {
    BeforeValue();
    out_ += b ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Value(long long v) {
    BeforeValue();
    out_ += std::to_string(v);
    return *this;
}

JsonWriter& JsonWriter::Value(unsigned long long v) {
    BeforeValue();
    out_ += std::to_string(v);
    return *this;
}

// Generic so that a float reaches to_chars as a float: widened to double, 0.1f would print as
// 0.10000000149011612.
template <class F>
JsonWriter& JsonWriter::Number(F v) {
    BeforeValue();
    if (!std::isfinite(v)) {
        out_ += "null";
        return *this;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);  // the shortest text that reads back exactly
    out_.append(buf, r.ptr);
    return *this;
}

JsonWriter& JsonWriter::Value(double v) { return Number(v); }
JsonWriter& JsonWriter::Value(float v) { return Number(v); }

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
    return *this;
}

}  // namespace ew
