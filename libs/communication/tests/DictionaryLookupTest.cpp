#include <gtest/gtest.h>

#include "platform/foundation/Error.h"
#include "util/DictionaryExtention.h"
#include "util/ObjectCopy.h"

namespace velmo {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using Dict = DictionaryExtention;

Value mixed() {
  return Value(Dictionary{{"int", 5},
                          {"neg", -3},
                          {"big", uint64_t{0xF0A0}},
                          {"real", 2.9},
                          {"yes", true},
                          {"text", "5"},
                          {"dict", Dictionary{{"a", 1}}},
                          {"list", Array{1, 2}},
                          {"null", Value::null()}});
}

bool throwsIllegalArgument(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::Exception& e) {
    return e.name() == "illegalArgumentException" && e.reason() == "illegalArgumentException";
  }
  return false;
}

TEST(DictionaryLookupTest, NumbersWithDefaults) {
  Value d = mixed();
  struct Case {
    const char* key;
    int64_t integer;    // exGetInteger with default -99
    uint64_t uinteger;  // exGetUInteger with default 99
    bool boolean;       // exGetBoolean with default false
  } cases[] = {
      {"int", 5, 5, true},         {"neg", -3, 99, true},    {"big", 0xF0A0, 0xF0A0, true},
      {"real", 2, 2, true},        {"yes", 1, 1, true},      {"text", -99, 99, false},
      {"dict", -99, 99, false},    {"list", -99, 99, false}, {"null", -99, 99, false},
      {"missing", -99, 99, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Dict::exGetInteger(d, c.key, -99), c.integer) << c.key;
    EXPECT_EQ(Dict::exGetLongLong(d, c.key, -99), c.integer) << c.key;
    EXPECT_EQ(Dict::exGetUInteger(d, c.key, 99), c.uinteger) << c.key;
    EXPECT_EQ(Dict::exGetBoolean(d, c.key, false), c.boolean) << c.key;
  }
  EXPECT_EQ(Dict::exGetInteger(Value(), "int", 7), 7);
  EXPECT_EQ(Dict::exGetInteger(Value("not a dictionary"), "int", 7), 7);
}

TEST(DictionaryLookupTest, NumbersWithoutDefaultsThrowForAnythingButANumber) {
  Value d = mixed();
  EXPECT_EQ(Dict::exGetInteger(d, "int"), 5);
  EXPECT_EQ(Dict::exGetLongLong(d, "big"), 0xF0A0);
  EXPECT_TRUE(Dict::exGetBoolean(d, "yes"));
  EXPECT_EQ(Dict::exGetUInteger(d, "int"), 5u);
  for (const char* key : {"text", "dict", "null", "missing"}) {
    EXPECT_TRUE(throwsIllegalArgument([&] { Dict::exGetInteger(d, key); })) << key;
    EXPECT_TRUE(throwsIllegalArgument([&] { Dict::exGetLongLong(d, key); })) << key;
    EXPECT_TRUE(throwsIllegalArgument([&] { Dict::exGetBoolean(d, key); })) << key;
    EXPECT_TRUE(throwsIllegalArgument([&] { Dict::exGetUInteger(d, key); })) << key;
  }
  EXPECT_TRUE(throwsIllegalArgument([&] { Dict::exGetUInteger(d, "neg"); }));
  EXPECT_TRUE(throwsIllegalArgument([&] { Dict::exGetInteger(Value(), "int"); }));
}

TEST(DictionaryLookupTest, TextsDictionariesAndArrays) {
  Value d = mixed();
  EXPECT_EQ(Dict::exGetString(d, "text"), "5");
  EXPECT_FALSE(Dict::exGetString(d, "int"));
  EXPECT_EQ(Dict::exGetString(d, "int", "dflt"), "dflt");
  EXPECT_EQ(Dict::exGetDictionary(d, "dict"), (Dictionary{{"a", 1}}));
  EXPECT_FALSE(Dict::exGetDictionary(d, "list"));
  EXPECT_EQ(Dict::exGetDictionary(d, "list", Dictionary{{"x", 0}}), (Dictionary{{"x", 0}}));
  EXPECT_EQ(Dict::exGetArray(d, "list")->size(), 2u);
  EXPECT_FALSE(Dict::exGetArray(d, "dict"));
  EXPECT_TRUE(Dict::exGetArray(d, "missing", Array{}).empty());
}

TEST(DictionaryLookupTest, CommonKeysComparisonAndSelectCopy) {
  Value a(Dictionary{{"x", 1}, {"y", 2}, {"onlyA", 3}});
  Value b(Dictionary{{"x", 1}, {"y", 2}, {"onlyB", 4}});
  Value c(Dictionary{{"x", 1}, {"y", 9}});
  EXPECT_TRUE(Dict::exIsEqualToDictionary(a, b));
  EXPECT_FALSE(Dict::exIsEqualToDictionary(a, c));

  EXPECT_EQ(ObjectCopy::SelectCopy(a, Value(Array{"x", "missing", "onlyA"})),
            (Dictionary{{"x", 1}, {"onlyA", 3}}));
  EXPECT_TRUE(ObjectCopy::SelectCopy(a, Value()).empty());
  EXPECT_TRUE(ObjectCopy::SelectCopy(Value(), Value(Array{"x"})).empty());
  Array picked =
      ObjectCopy::selectCopyArray(Value(Array{"a", "b", "a", "c"}), Value(Array{"a", "c"}));
  EXPECT_EQ(Value(picked), Value(Array{"a", "a", "c"}));
  EXPECT_TRUE(ObjectCopy::selectCopyArray(Value(), Value(Array{"a"})).empty());
}

}  // namespace
}  // namespace velmo
