// An upload's record lists read as text: whenever a body is read so, each record's text is what
// the JSON writer writes of the value the record reads as, its key is the key of that value, and
// the rest of the body reads as the body's value with those lists empty. A body that is not read
// so is read whole, as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "sim/webservice/UploadText.h"

namespace uploadtexttest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using sim::standin::readUploadText;

constexpr const char* kLists[] = {"measurements", "reminders", "data"};
constexpr const char* kKeys[] = {"uuid", "measurementDate", "id"};

// The key the stand-in stores a record's value under: the first key field holding a text or a
// number.
std::optional<std::string> keyOf(const Dictionary& record) {
  for (const char* name : kKeys) {
    const Value* found = record.find(name);
    if (found && (found->isString() || found->isNumber()))
      return std::string(name) + "=" + found->stringValue();
  }
  return std::nullopt;
}

// What a body read as text must agree with, against the body read whole; the failures as text.
std::string disagreement(const std::string& body) {
  auto read = readUploadText(body, kLists, kKeys);
  if (!read)
    return "not read as text";
  auto whole = platform::Json::parse(body);
  auto rest = platform::Json::parse(read->rest);
  if (!whole || !whole->isDictionary())
    return rest && rest->isDictionary() ? "the rest reads though the body does not" : "";
  if (!rest || !rest->isDictionary())
    return "the rest does not read";
  Dictionary expected = *whole->asDictionary();
  for (const auto& [name, records] : read->lists) {
    const Value list = expected[name];
    if (!list.isArray() || list.count() != records.size())
      return name + ": not the body's list";
    for (size_t i = 0; i < records.size(); ++i) {
      const Value record = (*list.asArray())[i];
      auto text = platform::Json::serialize(record);
      if (!record.isDictionary() || !text || *text != records[i].text)
        return name + ": record " + std::to_string(i) + " is not written as its text";
      if (keyOf(*record.asDictionary()) != records[i].key)
        return name + ": record " + std::to_string(i) + " has another key";
    }
    expected.set(name, Value(Array{}));
  }
  if (platform::Json::serialize(Value(expected)) != platform::Json::serialize(*rest))
    return "the rest is not the body without its lists";
  return "";
}

TEST(UploadTextTest, RecordsSpelledAsTheWriterWritesThemAreReadAsText) {
  const std::vector<std::string> bodies = {
      R"({"app":"TDM","measurements":[{"measurementDate":1600000000000,"systolic":"120"}]})",
      // Nested members of every kind, and a record that holds no key field.
      R"({"measurements":[{"uuid":"a","consumed":{},"list":[-1,0,"x",[],{"y":null}],)"
      R"("t":true,"f":false},{"v":-123456789012345678}]})",
      // White space outside the records, a list after other members and two lists.
      " { \"app\" : \"T\\u00e9\" ,\n\"data\" : [ {\"id\":7} , {\"id\":false},{\"id\":true} ] , "
      "\"reminders\":[] , \"n\":1.5e3 }\t",
      // Keys that are no key: a null and a list stand aside for the next key field.
      R"({"measurements":[{"uuid":null,"measurementDate":[1],"id":"z"}]})",
  };
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body);
    EXPECT_EQ(disagreement(body), "");
  }
  auto read = readUploadText(bodies[2], kLists, kKeys);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->lists.at("data").size(), 3u);
  EXPECT_EQ(read->lists.at("data")[0].key, "id=7");
  EXPECT_EQ(read->lists.at("data")[1].key, "id=0");
  EXPECT_EQ(read->lists.at("data")[2].key, "id=1");
  EXPECT_TRUE(read->lists.at("reminders").empty());
}

TEST(UploadTextTest, RecordsSpelledOtherwiseLeaveTheBodyToBeReadWhole) {
  const std::vector<std::string> bodies = {
      R"({"measurements":[{"uuid": "a"}]})",
      R"({"measurements":[{"note":"caf\u00e9"}]})",
      R"({"measurements":[{"note":"a\/b"}]})",
      "{\"measurements\":[{\"note\":\"Zo\xc3\xab\"}]}",
      R"({"measurements":[{"mets":1.5}]})",
      R"({"measurements":[{"mets":1e2}]})",
      R"({"measurements":[{"v":-0}]})",
      R"({"measurements":[{"v":0123}]})",
      R"({"measurements":[{"v":1234567890123456789}]})",
      R"({"measurements":[{"uuid":"a","uuid":"b"}]})",
      R"({"measurements":[{"uuid":"a","c":{"x":1,"x":2}}]})",
      R"({"measurements":[{"uuid":"a"},5]})",
      R"({"measurements":[{"uuid":"a"}],"measurements":[]})",
      R"({"measure\u006dents":[{"uuid":"a"}]})",
      R"({"app":"TDM"})",
      R"({})",
      R"([{"uuid":"a"}])",
      R"({"measurements":[{"uuid":"a"}]} x)",
      R"({"measurements":[{"uuid":"a"})",
      R"({"measurements":[{"uuid":"a"]})",
      "{\"measurements\":[{\"a\":" + std::string(70, '[') + std::string(70, ']') + "}]}",
  };
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body);
    EXPECT_FALSE(readUploadText(body, kLists, kKeys));
  }
}

// Every body one byte away from an upload: read as text or not, never in disagreement with the
// body read whole.
TEST(UploadTextTest, NoBodyIsReadAsTextOtherwiseThanWhole) {
  const std::string upload =
      R"({"app":"TDM","measurements":[{"measurementDate":1600000000000,"systolic":"120",)"
      R"("consumed":{"coffee":1},"quorel":[{"sequenceNo":"410","v":-5}],"ok":true,"n":null},)"
      R"({"uuid":"u-2","systolic":"121","consumed":{},"quorel":[]}],"lastSyncedTime":0})";
  ASSERT_EQ(disagreement(upload), "");
  const std::string replacements = " \"\\0-.e{}[],:a19\x01\xc3";
  size_t readAsText = 0;
  for (size_t at = 0; at < upload.size(); ++at) {
    std::vector<std::string> mutated{upload.substr(0, at) + upload.substr(at + 1)};
    for (char c : replacements)
      if (upload[at] != c)
        mutated.push_back(upload.substr(0, at) + c + upload.substr(at + 1));
    for (const std::string& body : mutated) {
      const std::string found = disagreement(body);
      if (found == "not read as text")
        continue;
      ++readAsText;
      EXPECT_EQ(found, "") << body;
    }
  }
  // The mutations outside the records keep most bodies readable as text.
  EXPECT_GT(readAsText, 100u);
}

}  // namespace
}  // namespace uploadtexttest
