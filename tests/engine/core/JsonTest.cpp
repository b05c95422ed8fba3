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
    w.Field("nan", std::nan(""));
    w.Key("list").BeginArray().Value(true).Null().BeginObject().EndObject().EndArray();
    w.Field("text", "加载中");
    w.EndObject();
    EXPECT_EQ(w.str(), "{\"name\":\"a\\\"b\\\\c\\n\",\"n\":-3,\"f\":0.5,\"nan\":null,\"list\":[true,null,{}],\"text\":\"加载中\"}");
}

}  // namespace
}  // namespace ew
