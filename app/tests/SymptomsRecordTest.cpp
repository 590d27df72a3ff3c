/*
 * Exercises the daily symptom record in memory and in the database: its defaults, reading a
 * downloaded dictionary, building the upload dictionary, changing one item, and finding records by
 * day or range. Standard symptoms and typed ones sit in two separate lists, and the tests follow
 * both through each conversion. The base fixture's virtual clock supplies the update times, and
 * the time zone is set to Berlin because both the default offset and the limits of a day depend on
 * it. The query tests write through the store helper and read with a database opened in the test.
 */
#include "data/Symptoms.h"
#include "platform/foundation/TimeZone.h"
#include "tests/DataTestSupport.h"
#include "tests/FixedTimeZone.h"

namespace apptest::symptomsrecordtest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::ManualSymptom;
using vantaline::NormalSymptom;
using vantaline::SymptomInfo;
using vantaline::Symptoms;

// In milliseconds; it is 14 November 2023, 23:13:20 in Berlin. Expected update times compare equal
// to it because the virtual clock stands there.
constexpr int64_t kNowMs = 1700000000000;  // the virtual clock's wall time

class SymptomsRecordTest : public DataTest {
 protected:
  // The zone is set after the base set-up and before a record is made, since a new record takes
  // its offset from it.
  void SetUp() override {
    DataTest::SetUp();
    vantaline::testing::useTimeZone("Europe/Berlin");
    ASSERT_TRUE(manager().openDatabaseSynchronously());
  }
  // Removes the zone override, which is global and would otherwise reach tests of other classes.
  void TearDown() override {
    platform::TimeZone::setDefault(std::nullopt);
    DataTest::TearDown();
  }
  static void store(Symptoms record) {
    auto database = openDefault();
    ASSERT_TRUE(database->write([&] { database->add(record); }));
  }
  static Symptoms made(int64_t created) {
    Symptoms record;
    record.setCreatedDate(created);
    return record;
  }
  // Turns the list into a map, so comparisons ignore order. Two entries with the same key would
  // collapse into the later one.
  static std::map<std::string, bool> flags(const Symptoms& record) {
    std::map<std::string, bool> out;
    for (const auto& entry : record.normalSymptoms())
      out[entry.key()] = entry.isSelected();
    return out;
  }
};

TEST_F(SymptomsRecordTest, ANewRecordHasItsDefaults) {
  Symptoms record;
  EXPECT_STREQ(Symptoms::primaryKey(), "createdDate");
  EXPECT_EQ(record.createdDate(), 0);
  // Berlin's offset in seconds, kept as text: one hour in November. In summer it would be 7200.
  EXPECT_EQ(record.timeZone(), "3600");
  EXPECT_EQ(record.deviceType(), "iOS");
  EXPECT_EQ(record.updatedTimestamp(), kNowMs);
  EXPECT_EQ(record.syncTimestamp(), 0);
  EXPECT_TRUE(record.normalSymptoms().empty());
  EXPECT_TRUE(record.manualSymptoms().empty());
}

TEST_F(SymptomsRecordTest, DownloadedDictionaries) {
  const std::string nausea = "Nausea_MANUAL_1699999999000";
  // Keys containing "MANUAL" go to the typed list and the others are matched to the standard ones.
  // Numbers count as flags, zero being unticked.
  Symptoms full(
      Dictionary{{"symptomDate", Value(int64_t{1699990000000})},
                 {"timeZone", Value("-18000")},
                 {"deviceType", Value("android")},
                 {"symptom", Value(Dictionary{{"headache", Value(int64_t{1})},
                                              {"dizziness", Value(int64_t{2})},  // non-zero: ticked
                                              {nausea, Value(int64_t{1})},
                                              {"MANUAL", Value(int64_t{0})}})}});
  EXPECT_EQ(full.createdDate(), 1699990000000);
  EXPECT_EQ(full.timeZone(), "-18000");
  EXPECT_EQ(full.deviceType(), "android");
  // The dictionary has no update time, so the record gets the current one; the sync time stays 0.
  EXPECT_EQ(full.updatedTimestamp(), kNowMs);
  EXPECT_EQ(full.syncTimestamp(), 0);
  // Two of the six standard keys were sent; the other four are filled in as false.
  const std::map<std::string, bool> all{{"dryCough", false}, {"headache", true},
                                        {"dizziness", true}, {"palpitation", false},
                                        {"hotFlash", false}, {"swollenness", false}};
  EXPECT_EQ(flags(full), all) << "every standard key, the missing ones unticked";
  ASSERT_EQ(full.manualSymptoms().size(), 2u);
  // Typed entries keep the order of the dictionary. Sorting would have put "MANUAL" before
  // "Nausea".
  EXPECT_EQ(full.manualSymptoms()[0].key(), nausea);
  EXPECT_TRUE(full.manualSymptoms()[0].isSelected());
  EXPECT_EQ(full.manualSymptoms()[1].key(), "MANUAL");
  EXPECT_FALSE(full.manualSymptoms()[1].isSelected());

  struct Case {
    const char* name;
    Dictionary dictionary;
  };
  // In none of these is there a usable symptom map: it is absent, an array, or holds texts in
  // place of numbers. Then even the standard keys are not filled in, unlike in the full record
  // above.
  const Case sparse[] = {
      {"nothing", Dictionary{}},
      {"mistyped", Dictionary{{"symptomDate", Value("1699990000000")},
                              {"timeZone", Value(int64_t{3600})},
                              {"deviceType", Value(int64_t{1})},
                              {"symptom", Value(platform::Array{Value("headache")})}}},
      {"a map of texts", Dictionary{{"symptom", Value(Dictionary{{"headache", Value("1")}})}}},
  };
  for (const auto& c : sparse) {
    SCOPED_TRACE(c.name);
    Symptoms record(c.dictionary);
    EXPECT_EQ(record.createdDate(), 0);
    // Empty, not the local offset: a record made from a dictionary does not claim a zone it was
    // not given. The device type does fall back to "iOS".
    EXPECT_EQ(record.timeZone(), "");
    EXPECT_EQ(record.deviceType(), "iOS");
    EXPECT_TRUE(record.normalSymptoms().empty());
    EXPECT_TRUE(record.manualSymptoms().empty());
  }
}

TEST_F(SymptomsRecordTest, TheUploadDictionary) {
  Symptoms record = made(1699990000000);
  record.setTimeZone("3600");
  // The cough entry is never ticked, so its default flag must go up as 0 and not be left out.
  NormalSymptom headache, unknown, cough;
  headache.setKey("headache");
  headache.setIsSelected(true);
  unknown.setKey("sneezing");  // not a standard key: goes up under ""
  unknown.setIsSelected(true);
  cough.setKey("dryCough");
  ManualSymptom nausea;
  nausea.setKey("Nausea_MANUAL_1699999999000");
  nausea.setIsSelected(true);
  record.setNormalSymptoms({headache, unknown, cough});
  record.setManualSymptoms({nausea});
  Dictionary upload = record.uploadDictionary();
  EXPECT_EQ(upload.get("symptomDate"), Value(int64_t{1699990000000}));
  // The same time goes up under two names; reading a dictionary back uses "symptomDate".
  EXPECT_EQ(upload.get("createdDate"), upload.get("symptomDate"));
  EXPECT_EQ(upload.get("timeZone"), Value("3600"));
  EXPECT_EQ(upload.get("deviceType"), Value("iOS"));
  EXPECT_EQ(upload.get("platform"), Value("ios"));
  EXPECT_EQ(upload.get("symptom"),
            Value(Dictionary{{"headache", Value(int64_t{1})},
                             {"", Value(int64_t{1})},
                             {"dryCough", Value(int64_t{0})},
                             {"Nausea_MANUAL_1699999999000", Value(int64_t{1})}}));
  // What goes up comes back whole.
  Symptoms back(upload);
  EXPECT_EQ(back.createdDate(), 1699990000000);
  EXPECT_TRUE(flags(back).at("headache"));
  // These are the nausea entry and the one under the empty key, which matches no standard symptom.
  ASSERT_EQ(back.manualSymptoms().size(), 2u) << "the empty key reads back as a typed entry";
}

// One update call handles both lists: a standard item takes the flag it is given, while a typed
// item is added if its title is new and removed if it is already there.
TEST_F(SymptomsRecordTest, UpdateByOneItem) {
  Symptoms record = made(1);
  // Values other than 0 and the clock's time, so that the changes made by update can be seen.
  record.setSyncTimestamp(55);
  record.setUpdatedTimestamp(44);
  ManualSymptom stored;
  stored.setKey("Nausea_MANUAL_1699999999000");
  stored.setIsSelected(true);
  record.setManualSymptoms({stored});

  // The expected lists describe the record after this step and all earlier ones, so the steps
  // cannot be reordered.
  struct Step {
    SymptomInfo item;
    std::map<std::string, bool> normal;
    std::vector<std::string> manualTitles;
  };
  // Traced: "nausea" removes the stored entry, "a_MANUAL_b" adds one whose title reads "a",
  // headache is ticked and then unticked but stays in the list, and "A" removes "a" even though
  // its flag is false.
  const Step steps[] = {
      // A typed title matches letter case aside and goes, whatever its flag says.
      {{"MANUAL", "nausea", std::nullopt, true}, {}, {}},
      {{"MANUAL", "a_MANUAL_b", std::nullopt, true}, {}, {"a"}},
      {{"headache", "Headache", std::nullopt, true}, {{"headache", true}}, {"a"}},
      {{"headache", "Headache", std::nullopt, false}, {{"headache", false}}, {"a"}},
      {{"MANUAL", "A", std::nullopt, false}, {{"headache", false}}, {}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.item.id + " " + step.item.title);
    // Set again because the previous step left it at 0, which would hide a step that fails to
    // clear it.
    record.setSyncTimestamp(55);
    record.update(step.item);
    // A sync time of 0 makes the record count as not uploaded, so a local change has to clear it.
    EXPECT_EQ(record.syncTimestamp(), 0);
    EXPECT_EQ(record.updatedTimestamp(), kNowMs);
    EXPECT_EQ(flags(record), step.normal);
    std::vector<std::string> titles;
    for (const auto& entry : record.manualSymptoms())
      titles.push_back(vantaline::manualEntryTitle(entry.key()));
    EXPECT_EQ(titles, step.manualTitles);
  }
  record.update({"MANUAL", "Fever", std::nullopt, true});
  // A typed key is the title, "_MANUAL_" and the time in milliseconds, here
  // "Fever_MANUAL_1700000000000".
  EXPECT_EQ(record.manualSymptoms().back().key(), "Fever_MANUAL_" + std::to_string(kNowMs));
  // The last step emptied the typed list, so Fever is at index 0. Typed titles are found whatever
  // their letter case.
  EXPECT_EQ(record.indexOfManualSymptom("FEVER"), 0u);
  EXPECT_EQ(record.indexOfNormalSymptom("headache"), 0u);
  EXPECT_EQ(record.indexOfNormalSymptom("Headache"), std::nullopt) << "keys compare exactly";
}

// A day is [its start, the next day's start): the last second's fractions are in it.
TEST_F(SymptomsRecordTest, TheRecordOfADay) {
  auto database = openDefault();
  // In seconds, unlike the record times: 22:56:40 on that evening.
  const platform::Date day(1699999000);  // 2023-11-14 in Berlin
  EXPECT_FALSE(Symptoms::symptoms(day, *database)) << "an empty table";
  const int64_t midnight = 1700002800000;  // 2023-11-15 00:00 in Berlin
  // Takes seconds and gives the creation time in milliseconds, or nothing if the day has no
  // record.
  auto createdOn = [&](double seconds) -> std::optional<int64_t> {
    auto found = Symptoms::symptoms(platform::Date(seconds), *database);
    return found ? std::optional<int64_t>(found->createdDate()) : std::nullopt;
  };
  store(made(midnight - 500));  // 23:59:59.500
  EXPECT_EQ(createdOn(day.timeIntervalSince1970), midnight - 500);
  // Midnight belongs to the new day, so the record half a second earlier must not be found.
  EXPECT_EQ(createdOn(midnight / 1000.0), std::nullopt);
  store(made(midnight));
  // 86399.9 seconds after midnight is 23:59:59.9 on the same day.
  EXPECT_EQ(createdOn(midnight / 1000.0 + 86399.9), midnight);
  // The very start of 14 November finds a record from its last half second, so the whole day is
  // searched and not just the time up to the given moment.
  EXPECT_EQ(createdOn(midnight / 1000.0 - 86400), midnight - 500);

  // Ranges include both ends; an empty range of a filled table is empty, not absent.
  auto range = Symptoms::symptoms(midnight - 500, midnight, false, *database);
  ASSERT_TRUE(range);
  ASSERT_EQ(range->size(), 2u);
  // With false the newest record comes first; allSymptoms below passes true and gets the oldest
  // first.
  EXPECT_EQ((*range)[0].createdDate(), midnight);
  auto none = Symptoms::symptoms(0, 10, true, *database);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  EXPECT_EQ(Symptoms::allSymptoms(true, *database)->front().createdDate(), midnight - 500);
}

// A table without records gives no list at all, whereas a range that misses every record of a
// filled table gives an empty one. Callers have to check the optional before using the list.
TEST_F(SymptomsRecordTest, EmptyTablesAnswerNothing) {
  auto database = openDefault();
  EXPECT_FALSE(Symptoms::symptoms(0, 1, true, *database));
  EXPECT_FALSE(Symptoms::allSymptoms(true, *database));
}

}  // namespace
}  // namespace apptest::symptomsrecordtest
