/*
 * Checks Json::parse and Json::serialize against hand-built Value trees and against nlohmann::json
 * as the reference. Texts go in through parse, and the result is compared with an expected Value,
 * with the exact text that serialize gives back, or with what the library makes of the same text.
 * Failures are compared by error code, by a fragment of the message and, for refused texts, by the
 * offset kept in the error's userInfo. The tests share no state, so they can run in any order. In
 * the table-driven ones SCOPED_TRACE names the failing case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/foundation/Json.h"
#include "platform/tests/ValueAssertions.h"

using platform::Array;
using platform::Data;
using platform::Date;
using platform::Dictionary;
using platform::Json;
using platform::Value;
using platform::testing::sameKinds;

// Each text parses to the value and writes back to the same text.
TEST(Json, RoundTripsKeepNumberKinds) {
  struct Case {
    const char* text;
    Value value;
  };
  // The integers sit on the edges where the kind changes: 9223372036854775807 is the last int64_t,
  // one more needs uint64_t, and 18446744073709551615 is the last of those. A fraction keeps a
  // number a double, so 1.0 must come back as "1.0" and not "1", and -0.0 keeps its sign.
  const Case cases[] = {
      {"1", Value(1)},
      {"-1", Value(-1)},
      {"0", Value(0)},
      {"9223372036854775807", Value(std::numeric_limits<int64_t>::max())},
      {"-9223372036854775808", Value(std::numeric_limits<int64_t>::min())},
      {"9223372036854775808", Value(uint64_t{1} << 63)},
      {"18446744073709551615", Value(std::numeric_limits<uint64_t>::max())},
      {"1.5", Value(1.5)},
      {"1.0", Value(1.0)},
      {"-0.0", Value(-0.0)},
      {"0.1", Value(0.1)},
      {"1e+300", Value(1e300)},
      {"true", Value(true)},
      {"false", Value(false)},
      {"\"x\"", Value("x")},
      {"\"\"", Value("")},
      {"\"a\\\"b\\\\c\\n\\u0001\xC3\xA9\"", Value("a\"b\\c\n\x01\xC3\xA9")},
      {"null", Value::null()},
      {"[]", Value(Array{})},
      {"{}", Value(Dictionary{})},
      {"[1,[2.0,[true,null]],\"x\"]",
       Value(Array{Value(1), Value(Array{Value(2.0), Value(Array{Value(true), Value::null()})}),
                   Value("x")})},
      {"{\"z\":1,\"a\":{\"y\":[1.5,-1],\"b\":false},\"m\":null}",
       Value(Dictionary{{"z", Value(1)},
                        {"a", Value(Dictionary{{"y", Value(Array{Value(1.5), Value(-1)})},
                                               {"b", Value(false)}})},
                        {"m", Value::null()}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = Json::parse(c.text);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_TRUE(sameKinds(*parsed, c.value));
    auto written = Json::serialize(*parsed);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(*written, c.text);
    // The hand-built value is written as well as the parsed one, so a parser and a writer that are
    // wrong in ways that cancel out cannot pass together.
    auto fromValue = Json::serialize(c.value);
    ASSERT_TRUE(fromValue) << fromValue.error();
    EXPECT_EQ(*fromValue, c.text);
  }
}

// These texts are accepted but are not what serialize would write, so only the reading direction
// is compared.
TEST(Json, ReadingNormalisesOnlyTheSpelling) {
  struct Case {
    const char* text;
    Value value;
  };
  const Case cases[] = {
      {" \n\t[ 1 , 2 ] ", Value(Array{Value(1), Value(2)})},
      {"1E2", Value(100.0)},
      {"-0", Value(0)},
      {"\"\\u00e9\\/\"", Value("\xC3\xA9/")},
      // Beyond 64 bits an integer can only be a double.
      {"18446744073709551616", Value(18446744073709551616.0)},
      // A repeated key keeps its first place and its last value.
      {"{\"a\":1,\"b\":2,\"a\":3}", Value(Dictionary{{"a", Value(3)}, {"b", Value(2)}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = Json::parse(c.text);
    ASSERT_TRUE(parsed) << parsed.error();
    EXPECT_TRUE(sameKinds(*parsed, c.value));
  }
  // The loop has already asserted that this same text parses, and a failed ASSERT would have left
  // the test, so the result is dereferenced directly. The key order gets its own check here.
  auto repeated = Json::parse("{\"a\":1,\"b\":2,\"a\":3}");
  EXPECT_EQ(repeated->asDictionary()->keys(), (std::vector<std::string>{"a", "b"}));
}

TEST(Json, InvalidTextIsRefusedWithItsPosition) {
  struct Case {
    std::string text;
    std::string mentions;
    // A zero-based byte offset into the text, while the line and column in the message count from
    // one.
    size_t index;
  };
  const Case cases[] = {
      {"", "line 1, column 1", 0},           {"[1,", "line 1, column 4", 3},
      {"{\"a\" 1}", "line 1, column 6", 5},  {"[1]\n x", "line 2, column 2", 5},
      {"tru", "line 1, column 4", 3},        {"1 2", "line 1, column 3", 2},
      {"{\"a\":1,}", "line 1, column 8", 7}, {"\"\xFF\"", "UTF-8", 1},
      {"1e400", "number overflow", 4},       {"// c\n1", "line 1, column 1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = Json::parse(c.text);
    ASSERT_FALSE(parsed) << parsed->description();
    EXPECT_EQ(parsed.error().domain(), "NSCocoaErrorDomain");
    EXPECT_EQ(parsed.error().code(), 3840);
    // Only a fragment is searched for, so the rest of the message may be reworded without breaking
    // the test.
    EXPECT_NE(parsed.error().localizedDescription().find(c.mentions), std::string::npos)
        << parsed.error().localizedDescription();
    EXPECT_EQ(parsed.error().userInfo()[Json::ErrorIndexKey].unsignedLongLongValue(), c.index);
  }
}

TEST(Json, DeepNestingIsRefusedNotOverflowed) {
  // The brackets are also never closed, so the text is invalid in two ways. Finding 512 in the
  // message shows that the depth limit stopped the parser, not the end of the text.
  std::string deep(100000, '[');
  auto parsed = Json::parse(deep);
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.error().code(), 3840);
  EXPECT_NE(parsed.error().localizedDescription().find("512"), std::string::npos);

  // The limit is inclusive: exactly MaximumDepth arrays inside one another still parse.
  std::string fits = std::string(Json::MaximumDepth, '[') + std::string(Json::MaximumDepth, ']');
  EXPECT_TRUE(Json::parse(fits));
}

TEST(Json, KindsWithoutJsonFormAreRefused) {
  // An object type that JSON knows nothing about, stored in a Value through a shared pointer.
  struct Marker : platform::Object {};
  // A default Value() is refused, whereas Value::null() is written as null. The array and the
  // dictionary hide the bad value behind a good one, so the check has to reach every member and
  // not just the outermost value or the first element.
  const Value cases[] = {
      Value(),
      Value(Data{1, 2}),
      Value(Date(0)),
      Value(std::make_shared<Marker>()),
      Value(std::nan("")),
      Value(std::numeric_limits<double>::infinity()),
      Value(Array{Value(1), Value()}),
      Value(Dictionary{{"ok", Value(1)}, {"when", Value(Date(1))}}),
      Value("\xFF\xFE"),  // not UTF-8
  };
  for (const Value& v : cases) {
    SCOPED_TRACE(v.description());
    // Refusal must not depend on the key order asked for, so both settings are tried on each
    // value.
    for (bool sorted : {false, true}) {
      auto written = Json::serialize(v, {.sortedKeys = sorted});
      ASSERT_FALSE(written) << *written;
      EXPECT_EQ(written.error().domain(), "NSCocoaErrorDomain");
      EXPECT_EQ(written.error().code(), 3840);
    }
  }
}

TEST(Json, PrettyAndSortedOutput) {
  // The keys are out of alphabetical order at both levels. The default output therefore proves
  // that insertion order is kept, and the sorted output proves that sorting reaches the nested
  // dictionary too.
  Value v(Dictionary{{"b", Value(Array{Value(1), Value(2.5)})},
                     {"a", Value(Dictionary{{"y", Value(true)}, {"x", Value::null()}})}});
  EXPECT_EQ(*Json::serialize(v), R"({"b":[1,2.5],"a":{"y":true,"x":null}})");
  EXPECT_EQ(*Json::serialize(v, {.sortedKeys = true}), R"({"a":{"x":null,"y":true},"b":[1,2.5]})");
  EXPECT_EQ(*Json::serialize(v, {.prettyPrinted = true}),
            "{\n"
            "  \"b\": [\n"
            "    1,\n"
            "    2.5\n"
            "  ],\n"
            "  \"a\": {\n"
            "    \"y\": true,\n"
            "    \"x\": null\n"
            "  }\n"
            "}");
}

// The compact form is written without the library's document: it must spell every value as the
// library's own writer does (here through its pretty form, read back and written compactly).
TEST(Json, CompactTextIsTheLibrarysSpelling) {
  // The doubles range from tiny to huge, where a writer has to choose between plain digits and an
  // exponent. The strings mix control characters that have a short escape, such as \t, with 0x1F,
  // which has none, and add three- and four-byte UTF-8. The dictionary covers an escaped key and
  // an empty one.
  const Value cases[] = {
      Value(1e-5),
      Value(1e15),
      Value(1e16),
      Value(123456789012345680000.0),
      Value(-2.5e-300),
      Value(0.30000000000000004),
      Value(100.0),
      Value("a/b\x7F\t\x1F\b\f\r\"\\"),
      Value("\xE2\x82\xAC \xF0\x9F\x98\x80"),
      Value(Dictionary{{"k\n\xC3\xA9", Value(Array{Value(1.25), Value(""), Value::null()})},
                       {"", Value(Dictionary{})},
                       {"n", Value(std::numeric_limits<int64_t>::min())}}),
  };
  for (const Value& v : cases) {
    SCOPED_TRACE(v.description());
    auto compact = Json::serialize(v);
    ASSERT_TRUE(compact) << compact.error();
    auto pretty = Json::serialize(v, {.prettyPrinted = true});
    ASSERT_TRUE(pretty) << pretty.error();
    // ordered_json keeps members in the order read. The plain json type sorts its keys, which
    // would make the dictionary case differ for a reason that has nothing to do with spelling.
    EXPECT_EQ(*compact, nlohmann::ordered_json::parse(*pretty).dump());
  }
}

// A value with both a string that is not UTF-8 and a value without JSON form is refused for the
// value without form, wherever the string stands.
TEST(Json, AValueWithoutFormIsReportedBeforeAStringThatIsNotText) {
  // The bad string comes first on purpose: a writer that reported the first problem it met would
  // name UTF-8 here instead of the NaN.
  const Value v(Dictionary{{"text", Value("\xFF")}, {"number", Value(std::nan(""))}});
  auto written = Json::serialize(v);
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().localizedDescription().find("Invalid number value"), std::string::npos)
      << written.error().localizedDescription();
  // Every value here has a JSON form, so the string is what gets reported. 0xC3 opens a two-byte
  // sequence that never gets its second byte.
  auto text = Json::serialize(Value(Array{Value("ok"), Value("\xC3")}));
  ASSERT_FALSE(text);
  EXPECT_NE(text.error().localizedDescription().find("UTF-8"), std::string::npos)
      << text.error().localizedDescription();
}

// The objects of a list are read as separate dictionaries whatever their keys: the same keys in
// the same order, other orders, other keys and repeated keys each read as written, and a change
// to one read object leaves its siblings as they were.
TEST(Json, ObjectsOfAListReadAsSeparateDictionaries) {
  // The second object repeats the first one's keys, the third reverses them, the fourth has fewer
  // and the fifth repeats one. The sixth and the nested one return to the first layout, so
  // anything remembered from an earlier object has to be matched against the actual keys again.
  auto parsed = Json::parse(
      R"([{"a":1,"b":"x"},{"a":2,"b":"y"},{"b":"z","a":3},{"a":4},{"a":5,"a":6,"b":"w"},)"
      R"({"a":7,"b":"v"},[{"a":8,"b":"u"}],{}])");
  ASSERT_TRUE(parsed) << parsed.error();
  const Array expected{
      Value(Dictionary{{"a", Value(1)}, {"b", Value("x")}}),
      Value(Dictionary{{"a", Value(2)}, {"b", Value("y")}}),
      Value(Dictionary{{"b", Value("z")}, {"a", Value(3)}}),
      Value(Dictionary{{"a", Value(4)}}),
      Value(Dictionary{{"a", Value(6)}, {"b", Value("w")}}),
      Value(Dictionary{{"a", Value(7)}, {"b", Value("v")}}),
      Value(Array{Value(Dictionary{{"a", Value(8)}, {"b", Value("u")}})}),
      Value(Dictionary{}),
  };
  EXPECT_TRUE(sameKinds(*parsed, Value(expected)));
  const Array& list = *parsed->asArray();
  EXPECT_EQ(list[2].asDictionary()->keys(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(list[4].asDictionary()->keys(), (std::vector<std::string>{"a", "b"}));
  // The repeated key leaves one member, so "a":5,"a":6 is written as "a":6.
  EXPECT_EQ(*Json::serialize(*parsed),
            R"([{"a":1,"b":"x"},{"a":2,"b":"y"},{"b":"z","a":3},{"a":4},{"a":6,"b":"w"},)"
            R"({"a":7,"b":"v"},[{"a":8,"b":"u"}],{}])");

  // A copy of the first object is changed. Setting the existing "a" keeps its place and the new
  // "c" goes last, while the object in the list and its neighbour must keep their values 1 and 2.
  Dictionary changed = *list[0].asDictionary();
  changed.set("c", Value(true));
  changed.set("a", Value(9));
  EXPECT_EQ(changed.keys(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(list[0].asDictionary()->keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ((*list[0].asDictionary())["a"], Value(1));
  EXPECT_EQ((*list[1].asDictionary())["a"], Value(2));
}

// Every text is read as the library reads it: taken or refused alike, and what is taken holds the
// same members in the same order with the same numbers and strings. The texts are the edges of
// the JSON grammar and many single-byte changes of a list of records.
TEST(Json, ReadsEveryTextAsTheLibraryDoes) {
  // An ASSERT that fails inside this lambda leaves only the lambda, so the remaining texts are
  // still checked. The texts stay shallow because Json also has a depth limit of its own.
  auto check = [](const std::string& text) {
    SCOPED_TRACE(::testing::PrintToString(text));
    auto parsed = Json::parse(text);
    // accept answers without throwing, whereas the library's parse throws on bad text, so parse is
    // called further down only for texts already taken.
    const bool taken = nlohmann::ordered_json::accept(text);
    ASSERT_EQ(static_cast<bool>(parsed), taken);
    if (!taken) {
      EXPECT_EQ(parsed.error().code(), 3840);
      return;
    }
    // Comparing the two compact texts covers member order, number kinds and string contents in one
    // step.
    EXPECT_EQ(*Json::serialize(*parsed), nlohmann::ordered_json::parse(text).dump());
  };
  // Many entries are near misses of a valid neighbour: a surrogate pair and then its first half
  // alone, C3 A9 and then C3 alone. ED A0 80 would encode a surrogate, which UTF-8 does not allow.
  // Form feed and vertical tab are not JSON whitespace, but carriage return is.
  const char* edges[] = {
      "0",
      "-0",
      "01",
      "-01",
      "1.",
      ".5",
      "-",
      "+1",
      "1e",
      "1e+",
      "1E-2",
      "1.5e3",
      "-1.25E+2",
      "00",
      "1x",
      "2.",
      "9223372036854775807",
      "9223372036854775808",
      "-9223372036854775808",
      "-9223372036854775809",
      "18446744073709551615",
      "18446744073709551616",
      "123456789012345678901234567890",
      "1e308",
      "1e309",
      "-1e309",
      "1e-400",
      "4.9e-324",
      "2.2250738585072014e-308",
      "0.1",
      "1.7976931348623157e308",
      "true",
      "tru",
      "truex",
      "false",
      "nul",
      "null ",
      " null",
      "\"a\"",
      "\"a",
      "\"\\q\"",
      "\"\\u0041\"",
      "\"\\ud83d\\ude00\"",
      "\"\\ud83d\"",
      "\"\\/\\b\\f\\n\\r\\t\\\\\\\"\"",
      "\"\x01\"",
      "\"\x7f\"",
      "\"\xC3\xA9\"",
      "\"\xC3\"",
      "\"\xED\xA0\x80\"",
      "[]",
      "[ ]",
      "[1,]",
      "[,1]",
      "[1 2]",
      "{}",
      "{ }",
      "{\"a\"}",
      "{\"a\":}",
      "{\"a\":1,}",
      "{,}",
      "{\"a\":1 \"b\":2}",
      "{1:2}",
      "{\"a\":1}x",
      "[1]]",
      "[[1]",
      "\f1",
      "\v1",
      "1\r\n",
      "[\"x\",{\"k\":[{}]}]",
      "{\"a\":1,\"b\":2,\"a\":3}",
      "[{\"a\":1},{\"a\":2,\"a\":3},{\"b\":1}]",
      "",
  };
  for (const char* text : edges)
    check(text);

  const std::string records =
      R"({"measurements":[{"measurementDate":1600000000000,"systolic":"120","pulse":64,)"
      R"("weight":71.5,"note":"a \"b\"\n","tags":[true,false,null],"ratio":-1.25e-3},)"
      R"({"measurementDate":1600003600000,"systolic":"121","pulse":65,"weight":7e1,)"
      R"("note":"","tags":[],"ratio":0}],"lastSyncedTime":0})";
  check(records);
  // Bytes that mean something to the grammar: digits, signs, brackets, escapes, whitespace,
  // letters of the literals, control bytes and the two halves of a UTF-8 character. A random byte
  // from the full range would mostly break the text in the same way.
  const std::string alphabet = "0123456789-+.eE\"\\/{}[],: \t\n\r\f\x01\x7f\xC3\xA9utfnlrsaq";
  // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing text
  // comes up again on the next run.
  std::mt19937 random(146);
  for (int i = 0; i < 5000; ++i) {
    // Each round starts from the untouched records, so changes do not pile up and a failure comes
    // down to one byte.
    std::string text = records;
    const size_t at = random() % text.size();
    const char byte = alphabet[random() % alphabet.size()];
    // A replacement may draw the byte that is already there, which leaves the text valid. An
    // insertion goes in front of the chosen byte, so nothing is added after the last one.
    switch (random() % 3) {
      case 0:
        text[at] = byte;
        break;
      case 1:
        text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte);
        break;
      default:
        text.erase(at, 1);
    }
    check(text);
  }
}
