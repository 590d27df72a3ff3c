#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

using platform::Array;
using platform::Data;
using platform::Date;
using platform::Dictionary;
using platform::Value;

namespace {

constexpr uint64_t kTwoTo63 = uint64_t{1} << 63;
constexpr uint64_t kUInt64Max = std::numeric_limits<uint64_t>::max();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();
constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

struct Marker : platform::Object {};

}  // namespace

TEST(Value, KindsAreKept) {
  EXPECT_EQ(Value(1).kind(), Value::Kind::Int);
  EXPECT_EQ(Value(1u).kind(), Value::Kind::UInt);
  EXPECT_EQ(Value(true).kind(), Value::Kind::Bool);
  EXPECT_EQ(Value(1.5).kind(), Value::Kind::Double);
  EXPECT_EQ(Value("x").kind(), Value::Kind::String);
  EXPECT_EQ(Value().kind(), Value::Kind::Absent);
  EXPECT_EQ(Value::null().kind(), Value::Kind::Null);
  EXPECT_EQ(Value(nullptr).kind(), Value::Kind::Absent);
  EXPECT_EQ(Value(uint16_t{0xF0A0}).kind(), Value::Kind::UInt);
  EXPECT_EQ(Value(int8_t{-1}).kind(), Value::Kind::Int);
  EXPECT_EQ(Value(std::shared_ptr<Marker>()).kind(), Value::Kind::Absent);
}

// The stated rule: a bool reads as 1 or 0 wherever a number is read, and any number reads as the
// bool "not zero". Doubles truncate toward zero and saturate; signed and unsigned keep their bits.
TEST(Value, NumberReadsFollowOneRule) {
  struct Case {
    Value value;
    bool asBool;
    int64_t asLongLong;
    uint64_t asUnsigned;
    double asDouble;
  };
  const Case cases[] = {
      {Value(true), true, 1, 1, 1.0},
      {Value(false), false, 0, 0, 0.0},
      {Value(0), false, 0, 0, 0.0},
      {Value(-1), true, -1, kUInt64Max, -1.0},
      {Value(kUInt64Max), true, -1, kUInt64Max, 1.8446744073709552e19},
      {Value(kTwoTo63), true, kInt64Min, kTwoTo63, 9.2233720368547758e18},
      {Value(0.4), true, 0, 0, 0.4},
      {Value(-0.0), false, 0, 0, -0.0},
      {Value(-2.9), true, -2, static_cast<uint64_t>(int64_t{-2}), -2.9},
      {Value(1e30), true, kInt64Max, kUInt64Max, 1e30},
      {Value(-1e30), true, kInt64Min, static_cast<uint64_t>(kInt64Min), -1e30},
      {Value(std::nan("")), true, 0, 0, std::nan("")},
      {Value(" -42abc"), true, -42, static_cast<uint64_t>(int64_t{-42}), -42.0},
      {Value("YES"), true, 0, 0, 0.0},
      {Value("no"), false, 0, 0, 0.0},
      {Value("007"), true, 7, 7, 7.0},
      {Value("99999999999999999999"), true, kInt64Max, static_cast<uint64_t>(kInt64Max), 1e20},
      {Value(), false, 0, 0, 0.0},
      {Value::null(), false, 0, 0, 0.0},
      {Value(Data{1}), false, 0, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.description());
    EXPECT_EQ(c.value.boolValue(), c.asBool);
    EXPECT_EQ(c.value.longLongValue(), c.asLongLong);
    EXPECT_EQ(c.value.unsignedLongLongValue(), c.asUnsigned);
    if (std::isnan(c.asDouble))
      EXPECT_TRUE(std::isnan(c.value.doubleValue()));
    else
      EXPECT_EQ(c.value.doubleValue(), c.asDouble);
  }
}

TEST(Value, NarrowReadsKeepLowBits) {
  Value v(0x1F0A0);
  EXPECT_EQ(v.unsignedShortValue(), 0xF0A0);
  EXPECT_EQ(v.shortValue(), static_cast<int16_t>(0xF0A0));
  EXPECT_EQ(Value(-1).unsignedCharValue(), 0xFF);
  EXPECT_EQ(Value(uint64_t{0x1'0000'0005}).intValue(), 5);
  EXPECT_TRUE(Value(true).isNumber());
  EXPECT_FALSE(Value(true).isInteger());
}

TEST(Value, EqualityAcrossKinds) {
  struct Case {
    Value a;
    Value b;
    bool equal;
  };
  Dictionary ab{{"a", Value(1)}, {"b", Value("x")}};
  Dictionary ba{{"b", Value("x")}, {"a", Value(1.0)}};
  auto object = std::make_shared<Marker>();
  const Case cases[] = {
      {Value(1), Value(1.0), true},
      {Value(1), Value(true), true},
      {Value(1.0), Value(true), true},
      {Value(0), Value(false), true},
      {Value(2), Value(true), false},
      {Value(1u), Value(1), true},
      {Value(kUInt64Max), Value(-1), false},
      {Value(kTwoTo63), Value(kInt64Min), false},
      {Value(kTwoTo63), Value(9.2233720368547758e18), true},
      {Value(kInt64Max), Value(9.2233720368547758e18), false},  // the double is 2^63
      {Value(1.5), Value(1), false},
      {Value(std::nan("")), Value(std::nan("")), false},
      {Value(), Value(), true},
      {Value(), Value::null(), false},
      {Value::null(), Value::null(), true},
      {Value(0), Value(), false},
      {Value("1"), Value(1), false},
      {Value(Data{1, 2}), Value(Data{1, 2}), true},
      {Value(Data{1, 2}), Value(Data{2, 1}), false},
      {Value(Date(5)), Value(Date(5)), true},
      {Value(Date(5)), Value(5), false},
      {Value(ab), Value(ba), true},
      {Value(Array{Value(1), Value(2)}), Value(Array{Value(2), Value(1)}), false},
      {Value(Array{Value(1), Value("x")}), Value(Array{Value(true), Value("x")}), true},
      {Value(Dictionary{{"a", Value(1)}}), Value(Dictionary{{"a", Value(1)}, {"b", Value(2)}}),
       false},
      {Value(object), Value(object), true},
      {Value(object), Value(std::make_shared<Marker>()), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a.description() + " vs " + c.b.description());
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b == c.a, c.equal);
  }
}

TEST(Value, TypedAccessAnswersOnlyItsKind) {
  Value dict(Dictionary{{"list", Value(Array{Value(1), Value("two")})}, {"n", Value(3)}});
  EXPECT_EQ(dict["list"][1].stringOr("?"), "two");
  EXPECT_TRUE(dict["missing"].isAbsent());
  EXPECT_TRUE(dict["list"][5].isAbsent());
  EXPECT_TRUE(dict["list"][-1].isAbsent());
  EXPECT_TRUE(dict["n"]["deeper"].isAbsent());
  EXPECT_EQ(dict["n"].asString(), nullptr);
  EXPECT_EQ(dict["n"].stringOr("fallback"), "fallback");
  EXPECT_EQ(dict["n"].stringValue(), "3");
  EXPECT_EQ(Value(1.5).stringValue(), "1.5");
  EXPECT_EQ(Value(0.1).stringValue(), "0.1");
  EXPECT_EQ(Value(kTwoTo63).stringValue(), "9223372036854775808");
  EXPECT_EQ(dict.count(), 2u);
  EXPECT_TRUE(dict.contains("n"));
  EXPECT_FALSE(Value(1).asDate().has_value());
  EXPECT_EQ(Value(std::make_shared<Marker>()).objectAs<Marker>() != nullptr, true);
}

TEST(Dictionary, KeepsInsertionOrderAndReplacesInPlace) {
  Dictionary d{{"z", Value(1)}, {"a", Value(2)}, {"m", Value(3)}};
  d.set("a", Value(20));
  d.set("b", Value(4));
  d.set("z", Value());  // absent removes
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"a", "m", "b"}));
  EXPECT_EQ(d["a"], Value(20));
  Dictionary other{{"m", Value(30)}, {"n", Value(5)}};
  d.merge(other);
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"a", "m", "b", "n"}));
  EXPECT_EQ(d["m"], Value(30));
}

// Past the size where lookups go through the hash index: order, in-place replacement, removal
// and lookups after many sets behave as in a small dictionary.
TEST(Dictionary, LargeDictionaryKeepsOrderAndFindsEveryKey) {
  Dictionary d;
  std::vector<std::string> expected;
  for (int i = 0; i < 200; ++i) {
    std::string key = "k" + std::to_string((i * 37) % 200);
    d.set(key, Value(i));
    expected.push_back(key);
  }
  d.set("k74", Value("replaced"));  // an early key keeps its place
  EXPECT_EQ(d.keys(), expected);
  EXPECT_EQ(d["k74"], Value("replaced"));
  for (int i = 0; i < 200; ++i) {
    if (expected[static_cast<size_t>(i)] != "k74") {
      EXPECT_EQ(d[expected[static_cast<size_t>(i)]], Value(i));
    }
  }
  EXPECT_FALSE(d.contains("k200"));
  EXPECT_FALSE(d.contains(""));

  // Removing keys keeps the others' order and lookups, down below the indexed size and back.
  for (int i = 0; i < 195; ++i)
    ASSERT_TRUE(d.erase(expected[static_cast<size_t>(i)]));
  EXPECT_FALSE(d.erase(expected[0]));
  EXPECT_EQ(d.keys(), std::vector<std::string>(expected.begin() + 195, expected.end()));
  for (int i = 195; i < 200; ++i) {
    EXPECT_EQ(d[expected[static_cast<size_t>(i)]], Value(i));
  }
  for (int i = 0; i < 40; ++i)
    d.set(expected[static_cast<size_t>(i)], Value(-i));
  EXPECT_EQ(d.size(), 45u);
  EXPECT_EQ(d[expected[39]], Value(-39));
  EXPECT_EQ(d.keys().back(), expected[39]);
  EXPECT_EQ(d[expected[199]], Value(199));
}

// Room made ahead (before any entry, after some, below and past the indexed size, more or less
// than is then added): every key is found, order is kept, a set key replaces in place, and
// removals down below the indexed size keep the others found.
TEST(Dictionary, ReservedDictionaryFindsEveryKey) {
  struct Case {
    int before;    // entries set before reserve()
    int reserved;  // reserve(n)
    int total;     // entries set in all
  };
  for (const Case c : {Case{0, 72, 72}, Case{0, 20, 100}, Case{5, 40, 30}, Case{20, 64, 64},
                       Case{0, 8, 12}, Case{3, 16, 16}, Case{40, 10, 50}}) {
    SCOPED_TRACE(std::to_string(c.before) + " " + std::to_string(c.reserved) + " " +
                 std::to_string(c.total));
    Dictionary d;
    std::vector<std::string> keys;
    for (int i = 0; i < c.total; ++i) {
      if (i == c.before)
        d.reserve(static_cast<size_t>(c.reserved));
      keys.push_back("countMeasurementKey" + std::to_string((i * 7) % c.total));
      if (i % 2)
        d.add(keys.back(), Value(i));
      else
        d.set(keys.back(), Value(i));
    }
    ASSERT_EQ(d.keys(), keys);
    for (int i = 0; i < c.total; ++i)
      EXPECT_EQ(d[keys[static_cast<size_t>(i)]], Value(i));
    EXPECT_FALSE(d.contains("countMeasurementKey"));
    d.set(keys[0], Value("replaced"));
    EXPECT_EQ(d.keys(), keys);
    EXPECT_EQ(d[keys[0]], Value("replaced"));
    for (int i = 1; i < c.total - 2; ++i)
      ASSERT_TRUE(d.erase(keys[static_cast<size_t>(i)]));
    EXPECT_EQ(d.size(), 3u);
    EXPECT_EQ(d[keys[0]], Value("replaced"));
    EXPECT_EQ(d[keys.back()], Value(c.total - 1));
    d.set("late", Value(1));
    EXPECT_EQ(d["late"], Value(1));
  }
}

// A change never shows in another copy, nor in a dictionary held by a Value, whatever the size
// (with or without the hash index).
TEST(Dictionary, CopiesAreIndependentOfEachOther) {
  for (int size : {3, 40}) {
    Dictionary original;
    for (int i = 0; i < size; ++i)
      original.set("key" + std::to_string(i), Value(i));
    Value held(original);
    Dictionary copy = original;
    Dictionary assigned;
    assigned = copy;
    copy.set("key1", Value("changed"));
    copy.set("added", Value(true));
    assigned.erase("key0");
    Dictionary moved = std::move(original);
    moved.set("key2", Value(2.5));

    EXPECT_EQ(held["key1"], Value(1));
    EXPECT_EQ(held["key2"], Value(2));
    EXPECT_FALSE(held.contains("added"));
    EXPECT_EQ(held.count(), static_cast<size_t>(size));
    EXPECT_EQ(copy["key1"], Value("changed"));
    EXPECT_EQ(copy.keys().back(), "added");
    EXPECT_EQ(copy["key0"], Value(0));
    EXPECT_FALSE(assigned.contains("key0"));
    EXPECT_EQ(assigned["key1"], Value(1));
    EXPECT_EQ(moved["key2"], Value(2.5));
    EXPECT_EQ(held["key2"], Value(2));
    EXPECT_EQ(*held.asDictionary() == assigned, false);
    assigned.set("key0", Value(0));
    EXPECT_EQ(*held.asDictionary(), assigned);  // order-insensitive
  }
}

// A dictionary changed in place through its value: the change shows only in that value while
// another value shares the dictionary (the sharer keeps what it had), and in place once it is
// the only holder; other kinds give nothing to change.
TEST(Dictionary, ChangeInPlaceLeavesSharersAsTheyWere) {
  Value held(Dictionary{{"a", Value(1)}, {"b", Dictionary{{"c", Value(2)}}}});
  Value sharer = held;
  Dictionary* d = held.dictionaryForUpdate();
  ASSERT_NE(d, nullptr);
  EXPECT_NE(d, sharer.asDictionary());
  d->set("a", Value(10));
  Value* nested = d->findForUpdate("b");
  ASSERT_NE(nested, nullptr);
  nested->dictionaryForUpdate()->set("c", Value(20));
  EXPECT_EQ(d->findForUpdate("missing"), nullptr);
  EXPECT_EQ(sharer, Value(Dictionary{{"a", Value(1)}, {"b", Dictionary{{"c", Value(2)}}}}));
  EXPECT_EQ(held, Value(Dictionary{{"a", Value(10)}, {"b", Dictionary{{"c", Value(20)}}}}));
  EXPECT_EQ(held.dictionaryForUpdate(), held.asDictionary());  // no sharer left: in place
  EXPECT_EQ(Value(3).dictionaryForUpdate(), nullptr);
  EXPECT_EQ(Value().dictionaryForUpdate(), nullptr);
}

// Keys added without a lookup keep their order and are found again, also past the size where the
// hash index starts; an absent value adds nothing.
TEST(Dictionary, AddedKeysAreOrderedAndFound) {
  Dictionary d;
  std::vector<std::string> keys;
  for (int i = 0; i < 40; ++i) {
    keys.push_back("added" + std::to_string(i));
    d.add(keys.back(), Value(i));
  }
  d.add("none", Value());
  EXPECT_EQ(d.keys(), keys);
  for (int i = 0; i < 40; ++i)
    EXPECT_EQ(d[keys[static_cast<size_t>(i)]], Value(i));
  EXPECT_FALSE(d.contains("none"));
  d.set("added3", Value("again"));
  EXPECT_EQ(d.size(), 40u);
  EXPECT_EQ(d["added3"], Value("again"));
}

// Merging a dictionary with itself or with a copy of itself changes nothing.
TEST(Dictionary, MergeWithItselfKeepsEntries) {
  Dictionary d{{"a", Value(1)}, {"b", Value(2)}};
  d.merge(d);
  Dictionary copy = d;
  d.merge(copy);
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(d["b"], Value(2));
}

TEST(Error, DescriptionAndResult) {
  auto e = platform::Error::withDescription("Domain", 7, "Went wrong");
  EXPECT_EQ(e.localizedDescription(), "Went wrong");
  EXPECT_EQ(e.description(), "Error Domain=Domain Code=7 \"Went wrong\"");
  platform::Result<int> r = platform::fail("D", 1, "x");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().code(), 1);
  platform::Exception ex("IllegalStateException", "State Machine is active.");
  EXPECT_STREQ(ex.what(), "IllegalStateException: State Machine is active.");
}

// Dictionaries made with shared keys read, iterate, compare and copy as dictionaries built key by
// key, and a change of one (a value, a new key, a removal, room for more) shows in it alone.
TEST(Dictionary, SharedKeysReadAndChangeAsOwnKeys) {
  for (int size : {3, 40}) {
    SCOPED_TRACE(size);
    std::vector<std::string> keys;
    for (int i = 0; i < size; ++i)
      keys.push_back("countMeasurementKey" + std::to_string(i));
    const auto shared = Dictionary::shareKeys(keys);
    ASSERT_NE(shared, nullptr);
    auto valuesFrom = [size](int base) {
      std::vector<Value> values;
      for (int i = 0; i < size; ++i)
        values.emplace_back(base + i);
      return values;
    };
    const Dictionary first = Dictionary::withKeys(shared, valuesFrom(0));
    const Dictionary second = Dictionary::withKeys(shared, valuesFrom(100));
    Dictionary built;
    for (int i = 0; i < size; ++i)
      built.set(keys[static_cast<size_t>(i)], Value(i));

    EXPECT_EQ(first, built);
    EXPECT_FALSE(first == second);
    EXPECT_EQ(first.keys(), keys);
    EXPECT_EQ(first.size(), static_cast<size_t>(size));
    EXPECT_EQ(second[keys.back()], Value(100 + size - 1));
    EXPECT_FALSE(first.contains("countMeasurementKey"));
    size_t at = 0;
    for (const auto& [key, value] : second) {
      EXPECT_EQ(key, keys[at]);
      EXPECT_EQ(value, Value(100 + static_cast<int>(at)));
      ++at;
    }
    EXPECT_EQ(at, keys.size());
    EXPECT_EQ(Value(first).description(), Value(built).description());

    Dictionary replaced = first;
    replaced.set(keys[1], Value("replaced"));
    Dictionary added = first;
    added.set("added", Value(true));
    Dictionary erased = first;
    EXPECT_TRUE(erased.erase(keys[0]));
    EXPECT_FALSE(erased.erase(keys[0]));
    Dictionary reserved = first;
    reserved.reserve(static_cast<size_t>(size) + 50);
    for (int i = 0; i < 50; ++i)
      reserved.add("more" + std::to_string(i), Value(i));
    Value held(first);
    held.dictionaryForUpdate()->set(keys[2], Value(-2));

    EXPECT_EQ(replaced.keys(), keys);
    EXPECT_EQ(replaced[keys[1]], Value("replaced"));
    EXPECT_EQ(added.keys().back(), "added");
    EXPECT_EQ(added[keys.back()], Value(size - 1));
    EXPECT_EQ(erased.size(), static_cast<size_t>(size - 1));
    EXPECT_EQ(erased.keys().front(), keys[1]);
    EXPECT_EQ(erased[keys[2]], Value(2));
    EXPECT_EQ(reserved.size(), static_cast<size_t>(size + 50));
    EXPECT_EQ(reserved["more49"], Value(49));
    EXPECT_EQ(reserved[keys[0]], Value(0));
    EXPECT_EQ(held[keys[2]], Value(-2));
    EXPECT_EQ(first, built);  // none of the changes shows in the dictionary they came from
    EXPECT_EQ(second[keys[1]], Value(101));
  }
}

// Keys that repeat cannot be shared; an absent value leaves its key out, as setting it does.
TEST(Dictionary, SharedKeysAreDistinctAndAbsentValuesLeftOut) {
  EXPECT_EQ(Dictionary::shareKeys({"a", "b", "a"}), nullptr);
  const auto shared = Dictionary::shareKeys({"a", "b", "c"});
  ASSERT_NE(shared, nullptr);
  const Dictionary d = Dictionary::withKeys(shared, {Value(1), Value(), Value(3)});
  EXPECT_EQ(d, (Dictionary{{"a", Value(1)}, {"c", Value(3)}}));
  EXPECT_EQ(d.keys(), (std::vector<std::string>{"a", "c"}));
  EXPECT_THROW(Dictionary::withKeys(shared, {Value(1)}), std::invalid_argument);
}
