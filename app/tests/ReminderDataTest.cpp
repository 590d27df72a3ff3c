// A reminder time's dictionary form: what a new record holds, what is read from each key and
// kind, what is written, and a round trip through the dictionary and through the database.
#include <gtest/gtest.h>

#include "medication/ReminderData.h"
#include "platform/db/Database.h"
#include "tests/DataTestSupport.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::ReminderData;

// Holds the readable fields of a reminder time without its id, because each record gets an id of
// its own and a comparison that included it would fail. The defaulted equality compares the days
// as a sequence, so their order counts too.
struct Read {
  int64_t hour;
  int64_t minute;
  std::string type;
  bool enabled;
  std::vector<std::pair<std::string, bool>> days;
  friend bool operator==(const Read&, const Read&) = default;
};

Read read(const ReminderData& data) {
  Read out{data.hour(), data.minute(), data.type(), data.enabled(), {}};
  for (const auto& day : data.days())
    out.days.emplace_back(day.day(), day.enable());
  return out;
}

// GoogleTest finds this operator through the namespace of the type and uses it to print both sides
// when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Read& r) {
  os << r.hour << ":" << r.minute << " " << r.type << (r.enabled ? " on" : " off");
  for (const auto& [day, on] : r.days)
    os << " " << day << "=" << on;
  return os;
}

TEST(ReminderDataTest, EachKeyIsReadOnlyInItsOwnKind) {
  // What a new record reads as. The -1 in hour and minute means that no time is set, and a key of
  // the wrong kind leaves its field at this value.
  const Read fresh{-1, -1, "measure", false, {}};
  struct Case {
    const char* name;
    Dictionary given;
    Read expected;
  };
  // The integer 2 and the boolean true both switch "enabled" on, while the text "1" does not. A
  // weekday whose value is no integer discards the whole "days" entry: with Mon 1 and Tue "0", Mon
  // is lost as well.
  const std::vector<Case> cases{
      {"empty", Dictionary{}, fresh},
      {"all keys",
       Dictionary{{"hour", 8},
                  {"minute", 30},
                  {"name", "x"},
                  {"enabled", 1},
                  {"days", Dictionary{{"Mon", 1}, {"Tue", 0}}}},
       Read{8, 30, "x", true, {{"Mon", true}, {"Tue", false}}}},
      {"enabled true", Dictionary{{"enabled", true}}, Read{-1, -1, "measure", true, {}}},
      {"enabled 2", Dictionary{{"enabled", 2}}, Read{-1, -1, "measure", true, {}}},
      {"enabled 0", Dictionary{{"enabled", 0}}, fresh},
      {"enabled as text", Dictionary{{"enabled", "1"}}, fresh},
      {"hour as text", Dictionary{{"hour", "8"}, {"minute", 5}}, Read{-1, 5, "measure", false, {}}},
      {"name not a text", Dictionary{{"name", 3}}, fresh},
      {"days in their own order",
       Dictionary{{"days", Dictionary{{"sunday", 1}, {"friday", 0}, {"monday", 7}}}},
       Read{-1, -1, "measure", false, {{"sunday", true}, {"friday", false}, {"monday", true}}}},
      {"a day that is no integer", Dictionary{{"days", Dictionary{{"Mon", 1}, {"Tue", "0"}}}},
       fresh},
      {"days a list", Dictionary{{"days", Array{Value("Mon")}}}, fresh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReminderData data = ReminderData::fromDictionary(c.given);
    EXPECT_EQ(read(data), c.expected);
    EXPECT_FALSE(data.id().empty());
  }
  // Two new records must differ in their ids even when nothing has been set on them.
  EXPECT_NE(ReminderData().id(), ReminderData().id());
  EXPECT_EQ(read(ReminderData()), fresh);
}

TEST(ReminderDataTest, TheWrittenFormReadsBackWithANewIdAndTheDefaultType) {
  ReminderData data =
      ReminderData::fromDictionary(Dictionary{{"hour", 21},
                                              {"minute", 0},
                                              {"name", "medication"},
                                              {"enabled", 1},
                                              {"days", Dictionary{{"Mon", 1}, {"Wed", 0}}}});
  const Dictionary written = data.toDictionary();
  // The type is not part of the written form, and the switches come out as the integers 0 and 1,
  // not as booleans.
  EXPECT_EQ(written, (Dictionary{{"hour", int64_t{21}},
                                 {"minute", int64_t{0}},
                                 {"enabled", int64_t{1}},
                                 {"days", Dictionary{{"Mon", int64_t{1}}, {"Wed", int64_t{0}}}}}));
  ReminderData back = ReminderData::fromDictionary(written);
  // "medication" went in, but no "name" was written, so reading back falls to the default
  // "measure".
  EXPECT_EQ(read(back), (Read{21, 0, "measure", true, {{"Mon", true}, {"Wed", false}}}));
  EXPECT_NE(back.id(), data.id());

  // A new record writes its -1 times and 0; of two entries of one day the later one stands.
  ReminderData fresh;
  // Two entries with different ids but the same weekday. The dictionary has one place per weekday,
  // so "off" overwrites "on" and Fri ends as 0.
  vantaline::ReminderDay on, off;
  on.setId("1");
  on.setDay("Fri");
  on.setEnable(true);
  off.setId("2");
  off.setDay("Fri");
  fresh.setDays({on, off});
  EXPECT_EQ(fresh.toDictionary(), (Dictionary{{"hour", int64_t{-1}},
                                              {"minute", int64_t{-1}},
                                              {"enabled", int64_t{0}},
                                              {"days", Dictionary{{"Fri", int64_t{0}}}}}));
}

class ReminderDataStoreTest : public DataTest {};

// Read entries are records of their own: each day keeps its own row when stored.
TEST_F(ReminderDataStoreTest, AReadEntryIsStoredWithItsDays) {
  ASSERT_TRUE(manager().openDatabaseSynchronously());
  // "minute" is left out on purpose: the stored row must keep the -1 as well.
  ReminderData data = ReminderData::fromDictionary(
      Dictionary{{"hour", 7}, {"days", Dictionary{{"Mon", 1}, {"Tue", 1}, {"Sat", 0}}}});
  auto database = openDefault();
  ASSERT_TRUE(database);
  ASSERT_TRUE(database->write([&] { database->add(data); }));
  auto stored = openDefault()->objects("ReminderData").objects();
  // Ends the test here if the row is missing, since stored[0] is read next.
  ASSERT_EQ(stored.size(), 1u);
  // Wraps the untyped row in the record type so that the same read() serves stored and unstored
  // records.
  EXPECT_EQ(read(ReminderData(stored[0])),
            (Read{7, -1, "measure", false, {{"Mon", true}, {"Tue", true}, {"Sat", false}}}));
}

}  // namespace
}  // namespace apptest
