// The ECG category lists read from the web service's dictionary form: each list only from a list
// of dictionaries under its exact key, in the list's order.
#include <gtest/gtest.h>

#include "ecg/EKGRecordParts.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::EKGCategories;
using vantaline::EKGCategoryData;

// Flattens each item to one string so a single comparison checks both its name and its manual
// flag: "b" with isManual set becomes "b*", while "a" stays "a".
std::vector<std::string> names(const std::vector<EKGCategoryData>& items) {
  std::vector<std::string> out;
  for (const auto& item : items)
    out.push_back(item.displayName() + (item.isManual() ? "*" : ""));
  return out;
}

// symptoms, activities, diet, other.
std::vector<std::vector<std::string>> lists(const EKGCategories& categories) {
  // The position in the result tells which list an item landed in, so the expected values in the
  // table must keep this order: {{}, {"walk"}, {}, {}} means "walk" came back under activities.
  return {names(categories.symptoms()), names(categories.activities()), names(categories.diet()),
          names(categories.other())};
}

Value item(const char* name) {
  return Value(Dictionary{{"displayName", name}});
}

TEST(EKGCategoriesTest, ListsComeOnlyFromListsOfDictionariesUnderTheirExactKeys) {
  using Lists = std::vector<std::vector<std::string>>;
  struct Case {
    const char* name;
    Dictionary given;
    Lists expected;
  };
  const Value walk = Value(Array{item("walk")});
  const Value note = Value(Array{item("note")});
  // The first item leaves out isManual and the second sets it, so the expected "a", "b*" also
  // fixes that an absent flag reads as false.
  const Value symptoms =
      Value(Array{item("a"), Value(Dictionary{{"displayName", "b"}, {"isManual", true}})});
  // In the two diet cases the lists beside the malformed one are filled, which shows that a bad
  // value costs only its own list. One text among the dictionaries drops the whole diet list,
  // "salt" included, whereas an empty dictionary is kept as an item with an empty name.
  const std::vector<Case> cases{
      {"empty", Dictionary{}, Lists{{}, {}, {}, {}}},
      {"two symptoms, the second manual", Dictionary{{"symptoms", symptoms}},
       Lists{{"a", "b*"}, {}, {}, {}}},
      {"diet a single dictionary",
       Dictionary{{"activities", walk}, {"diet", item("salt")}, {"other", note}},
       Lists{{}, {"walk"}, {}, {"note"}}},
      {"diet mixes a dictionary and a text",
       Dictionary{{"symptoms", Value(Array{item("a")})},
                  {"diet", Value(Array{item("salt"), Value("coffee")})},
                  {"other", note}},
       Lists{{"a"}, {}, {}, {"note"}}},
      {"keys matched exactly", Dictionary{{"Symptoms", symptoms}, {"activities", walk}},
       Lists{{}, {"walk"}, {}, {}}},
      {"an empty list and a missing name",
       Dictionary{{"symptoms", Value(Array{})}, {"diet", Value(Array{Value(Dictionary{})})}},
       Lists{{}, {}, {""}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case goes through both overloads: the one taking a Dictionary returns the categories
    // directly, the one taking a Value returns a result that can be empty and has to be checked
    // before use.
    EXPECT_EQ(lists(EKGCategories::fromDictionary(c.given)), c.expected);
    // The recording's readers pass the "categories" value as it is.
    auto fromValue = EKGCategories::fromDictionary(Value(c.given));
    ASSERT_TRUE(fromValue);
    EXPECT_EQ(lists(*fromValue), c.expected);
  }
  // A value that is not a dictionary gives no categories at all, which differs from an empty
  // dictionary, where four empty lists come back.
  EXPECT_FALSE(EKGCategories::fromDictionary(Value(Array{symptoms})));
}

TEST(EKGCategoriesTest, ANewRecordHasFourEmptyListsInItsDictionaryForm) {
  const Dictionary written = EKGCategories().toDictionary();
  // All four keys are written even when their lists are empty; leaving out an empty list would
  // break this equality.
  EXPECT_EQ(written, (Dictionary{{"symptoms", Value(Array{})},
                                 {"activities", Value(Array{})},
                                 {"diet", Value(Array{})},
                                 {"other", Value(Array{})}}));
  // Reading a dictionary without any of the keys ends in the same state as a new record, so absent
  // keys and empty lists can't be told apart once written again.
  EXPECT_EQ(EKGCategories::fromDictionary(Dictionary{}).toDictionary(), written);
}

}  // namespace
}  // namespace apptest
