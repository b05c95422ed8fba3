/*
 * Compares the writer's complete output text with a literal, so a change in spacing, escaping or
 * number format fails here. Each test chains keys, values and nested containers onto a fresh
 * writer and closes what it opened before reading the result. Passing false gives compact text,
 * while the default breaks lines and indents.
 */
#include "engine/core/Json.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ew {
namespace {

TEST(JsonWriter, WritesNestedValuesWithEscapes) {
    JsonWriter w(false);
    w.BeginObject();
    w.Field("name", "a\"b\\c\n");
    w.Field("n", -3);
    w.Field("f", 0.5);
    // JSON has no NaN or infinity, so both come out as null.
    w.Field("nan", std::nan(""));
    w.Key("list").BeginArray().Value(true).Null().BeginObject().EndObject().EndArray();
    w.Field("text", "加载中");
    w.EndObject();
    EXPECT_EQ(w.str(), "{\"name\":\"a\\\"b\\\\c\\n\",\"n\":-3,\"f\":0.5,\"nan\":null,\"list\":[true,null,{}],\"text\":\"加载中\"}");
}

TEST(JsonWriter, NumbersReadBackExactly) {
    struct Case {
        double value;
        const char* text;
    };
    const Case doubles[] = {{0.1, "0.1"}, {1.0 / 3.0, "0.3333333333333333"}, {-2.5e-8, "-2.5e-08"},
                            {1e21, "1e+21"}, {123456789012.0, "123456789012"}, {INFINITY, "null"}};
    for (const Case& c : doubles) {
        JsonWriter w(false);
        w.Value(c.value);
        EXPECT_EQ(w.str(), c.text) << c.value;
    }
    // a float prints as the float it is, not as the double it widens to
    JsonWriter w(false);
    // 16777217 is 2^24 + 1, which a float cannot hold, so the literal itself is already 16777216.
    // Negative zero keeps its sign.
    w.BeginArray().Value(0.1f).Value(16777217.0f).Value(-0.0f).EndArray();
    EXPECT_EQ(w.str(), "[0.1,16777216,-0]");
}

TEST(JsonWriter, IllFormedTextIsWrittenAsReplacementCharacters) {
    // a cut-off character, a stray continuation byte, an overlong slash; well-formed text as is
    EXPECT_EQ(JsonWriter::Escape("a\xE9\xBEz\x80\xC0\xAF\x01\xE9\xBE\x99"),
              "\"a\xEF\xBF\xBDz\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\\u0001\xE9\xBE\x99\"");
}

TEST(JsonWriter, OneLineContainersKeepTheirContentOnOneLine) {
    JsonWriter w;
    w.BeginObject();
    w.Key("ref").BeginObject(JsonLayout::OneLine).Field("$ref", 3).EndObject();
    // The inner array asks for no layout of its own but stays on the line of its container.
    w.Key("sizes").BeginArray(JsonLayout::OneLine).Value(2).BeginArray().Value(3).EndArray().EndArray();
    w.Key("list").BeginArray().Value(1).BeginObject().EndObject().EndArray();
    w.EndObject();
    EXPECT_EQ(w.str(),
              "{\n"
              "  \"ref\": {\"$ref\": 3},\n"
              "  \"sizes\": [2,[3]],\n"
              "  \"list\": [\n"
              "    1,\n"
              "    {}\n"
              "  ]\n"
              "}");
}

}  // namespace
}  // namespace ew
