// The user's watch settings record: a new record, what a downloaded "watchSettings" section gives
// (each key of its own kind, anything else the default), the section a stored record is uploaded
// as, the values and notification table a watch transfer writes, and the hours of the sleep
// period as the pickers show them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/UserWatchSettings.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/DataTestSupport.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::UserWatchSettings;
using vantaline::WatchNotificationSetting;

class UserWatchSettingsRecordTest : public DataTest {
 protected:
  // A fatal failure here makes gtest skip the test body but still run TearDown, so TearDown has to
  // cope with a database_ that was never set. Resetting an empty pointer does nothing.
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    database_ = openDefault();
    ASSERT_TRUE(database_);
  }
  // The handle is dropped before the base class tears down, so no open database is left in this
  // fixture by then. The defaults key is removed because the upload test writes it, and a value
  // left behind would add a "notification" object to a section that another test expects without
  // one.
  void TearDown() override {
    database_.reset();
    platform::UserDefaults::standard()->removeObjectForKey("existingNotificationSettings");
    DataTest::TearDown();
  }
  // Takes the record by value, so the caller's object stays as it was and can still be compared
  // after the write. A failed ASSERT_TRUE leaves this helper but not the test that called it,
  // which then runs on without the stored record.
  void put(UserWatchSettings settings) {
    ASSERT_TRUE(
        database_->write([&] { database_->add(settings, platform::db::UpdatePolicy::all); }));
  }
  static UserWatchSettings withNotifications(const Dictionary& notifications) {
    UserWatchSettings settings;
    settings.setNotifications(notifications);
    return settings;
  }
  std::shared_ptr<platform::db::Database> database_;
};

// The fields a section sets, in the order 24-hour, distance, date, start, stop, auto sleep.
struct Fields {
  // These initial values are those of a new record, so Fields{} stands for "nothing was changed".
  // Reading an empty section is not quite the same: it gives distance unit 0 where a new record
  // has 1.
  bool is24Hour = false;
  int64_t distanceUnit = 1, dateFormat = 0, sleepStart = 21, sleepStop = 7;
  bool autoSleep = true;
  // The defaulted comparison covers a member added later without further work, but fieldsOf and
  // the stream operator below have to be extended by hand.
  friend bool operator==(const Fields&, const Fields&) = default;
};
// gtest finds this operator through the namespace of Fields and prints both sides of a failed
// comparison with it. A new record shows as "0 1 0 21-7 1".
std::ostream& operator<<(std::ostream& out, const Fields& f) {
  return out << f.is24Hour << " " << f.distanceUnit << " " << f.dateFormat << " " << f.sleepStart
             << "-" << f.sleepStop << " " << f.autoSleep;
}
// The braces fill Fields by position. Four of the members share one integer type, so two swapped
// getters would still compile and only the comparisons would show it.
Fields fieldsOf(const UserWatchSettings& s) {
  return {s.is24Hour(),       s.distanceUnit(),  s.dateFormat(),
          s.sleepStartTime(), s.sleepStopTime(), s.isAutoSleep()};
}

TEST_F(UserWatchSettingsRecordTest, ANewRecordHasTheDefaults) {
  const UserWatchSettings fresh;
  EXPECT_EQ(fieldsOf(fresh), Fields{});
  EXPECT_TRUE(fresh.notifications().empty());
  EXPECT_FALSE(fresh.isSynced());
  EXPECT_GT(fresh.updatedTimestamp(), 0) << "changed now";
}

TEST_F(UserWatchSettingsRecordTest, AReceivedSectionSetsEachFieldOnlyFromAValueOfItsKind) {
  // Starts from a new record's values and applies one change, so a row names just what differs
  // from them.
  auto with = [](auto change) {
    Fields f;
    change(f);
    return f;
  };
  struct Case {
    const char* name;
    Dictionary section;
    Fields expected;
  };
  // Distance has two fallbacks. A section with no text for it gives 0, while a text too large for
  // 64 bits leaves the record's 1. Texts are read up to the first character that is no digit,
  // after leading blanks: "1 mile" gives 1 and " 6" gives 6. Hours are checked after parsing, so
  // "2300" becomes 2300, is refused, and the start stays 21, just as "-1" leaves the stop at 7.
  const Case cases[] = {
      {"{}: the defaults but kilometres", Dictionary{},
       with([](Fields& f) { f.distanceUnit = 0; })},
      {"texts where they belong",
       Dictionary{{"is24Hour", Value(int64_t{1})},
                  {"distanceUnit", Value("1 mile")},
                  {"dateFormat", Value("1")},
                  {"sleepStartTime", Value("22")},
                  {"sleepStopTime", Value(" 6")},
                  {"autoSleep", Value(false)}},
       Fields{true, 1, 1, 22, 6, false}},
      {"numbers for the texts keep the defaults",
       Dictionary{{"distanceUnit", Value(int64_t{0})},
                  {"dateFormat", Value(int64_t{1})},
                  {"sleepStartTime", Value(int64_t{22})}},
       with([](Fields& f) { f.distanceUnit = 0; })},
      {"texts for the numbers keep the defaults",
       Dictionary{{"is24Hour", Value("1")}, {"autoSleep", Value("0")}},
       with([](Fields& f) { f.distanceUnit = 0; })},
      {"a text without a number is 0",
       Dictionary{{"distanceUnit", Value("km")}, {"dateFormat", Value("DD/MM")}},
       with([](Fields& f) { f.distanceUnit = 0; })},
      {"hours outside the day keep the default",
       Dictionary{{"distanceUnit", Value("1")},
                  {"sleepStartTime", Value("2300")},
                  {"sleepStopTime", Value("-1")}},
       Fields{}},
      {"integers beyond 64 bits keep the default",
       Dictionary{{"distanceUnit", Value("99999999999999999999")},
                  {"dateFormat", Value("-99999999999999999999")},
                  {"sleepStartTime", Value("99999999999999999999")}},
       Fields{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UserWatchSettings settings = UserWatchSettings::settings(c.section);
    EXPECT_EQ(fieldsOf(settings), c.expected);
    // No row has a "notification" key, and without one no entries appear, not even the master
    // switch.
    EXPECT_TRUE(settings.notifications().empty());
    EXPECT_FALSE(settings.isSynced());
  }
}

TEST_F(UserWatchSettingsRecordTest, AReceivedNotificationObjectBecomesTheEntries) {
  struct Case {
    const char* name;
    Value notification;
    Dictionary expected;
  };
  // Entries come out as 0 or 1: false becomes 0 and 2.5 becomes 1. One text value makes the whole
  // object count for nothing, and then the master switch is not added either. A key made up of
  // blanks is dropped, but " com.google.Gmail" keeps its leading blank, so keys are tested for
  // being blank and not trimmed.
  const Case cases[] = {
      {"the master switch is added on",
       Value(Dictionary{{"com.apple.MobileSMS", Value(int64_t{0})}}),
       Dictionary{{"com.apple.MobileSMS", Value(int64_t{0})},
                  {"deviceNotifications", Value(int64_t{1})}}},
      {"a given master switch stays",
       Value(Dictionary{{"deviceNotifications", Value(false)}, {"x", Value(2.5)}}),
       Dictionary{{"deviceNotifications", Value(int64_t{0})}, {"x", Value(int64_t{1})}}},
      {"blank keys are skipped, others kept as given",
       Value(Dictionary{{" ", Value(int64_t{1})},
                        {"\t", Value(int64_t{1})},
                        {" com.google.Gmail", Value(int64_t{1})},
                        {"deviceNotifications", Value(int64_t{1})}}),
       Dictionary{{" com.google.Gmail", Value(int64_t{1})},
                  {"deviceNotifications", Value(int64_t{1})}}},
      {"an object holding a text", Value(Dictionary{{"x", Value("1")}}), Dictionary{}},
      {"no object", Value("x"), Dictionary{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UserWatchSettings settings =
        UserWatchSettings::settings(Dictionary{{"notification", c.notification}});
    EXPECT_EQ(settings.notificationValues(), c.expected);
  }
}

// The section of a stored record, as the web service receives it; "notification" only while the
// last received one is kept, and then unchanged.
TEST_F(UserWatchSettingsRecordTest, TheUploadSectionOfAStoredRecord) {
  // Apart from the distance unit, the values set here differ from what an empty section would
  // give. The comparison at the end of the test can therefore tell a field that travelled from one
  // that fell back to its default. The meta data is set to show that it does not appear in the
  // uploaded text.
  UserWatchSettings stored;
  stored.setEmailAddress("golden@example.org");
  stored.setIs24Hour(true);
  stored.setDistanceUnit(0);
  stored.setDateFormat(1);
  stored.setSleepStartTime(22);
  stored.setSleepStopTime(6);
  stored.setIsAutoSleep(false);
  stored.setMetaData("kept here only");
  stored.setNotifications(Dictionary{{"com.google.Gmail", Value(int64_t{0})}});
  // toDictionary looks the record up by its e-mail address, so it has to be in the database before
  // the first call.
  put(stored);
  // Sorted keys give the JSON one fixed text to compare with. The section's own key order is
  // checked separately through keys().
  platform::JsonWritingOptions sorted;
  sorted.sortedKeys = true;
  // Builds the section anew on each call, so the same lambda shows the effect of the defaults key
  // set further down. EXPECT_TRUE does not leave the lambda, which is why the missing section is
  // tested again before it is dereferenced.
  auto text = [&] {
    auto section = UserWatchSettings::toDictionary("golden@example.org");
    EXPECT_TRUE(section);
    return section ? platform::Json::serialize(Value(*section), sorted).value_or("") : "";
  };
  // The two switches go out as the numbers 0 and 1 and the other four values as texts. These are
  // the kinds that settings() accepts for the same keys, so the section can be read back.
  EXPECT_EQ(text(), R"({"autoSleep":0,"dateFormat":"1","distanceUnit":"0","is24Hour":1,)"
                    R"("sleepStartTime":"22","sleepStopTime":"6"})")
      << "the local switches stay on the phone";
  EXPECT_EQ(UserWatchSettings::toDictionary("golden@example.org")->keys(),
            (std::vector<std::string>{"is24Hour", "distanceUnit", "dateFormat", "sleepStartTime",
                                      "sleepStopTime", "autoSleep"}));

  // The object holds a text on purpose. Reading would refuse it as a set of entries, yet the
  // upload has to pass it on as it came, beside the number.
  platform::UserDefaults::standard()->setObject(
      Value(Dictionary{{"sms", Value(int64_t{1})}, {"other", Value("as sent")}}),
      "existingNotificationSettings");
  EXPECT_EQ(text(), R"({"autoSleep":0,"dateFormat":"1","distanceUnit":"0","is24Hour":1,)"
                    R"("notification":{"other":"as sent","sms":1},)"
                    R"("sleepStartTime":"22","sleepStopTime":"6"})");
  EXPECT_FALSE(UserWatchSettings::toDictionary("nobody@example.org")) << "no record, no section";

  // Read back, the section gives the same fields.
  const UserWatchSettings again =
      UserWatchSettings::settings(*UserWatchSettings::toDictionary("golden@example.org"));
  // Compares the six fields and not the entries, which do differ: the stored record has a Gmail
  // switch, while the text in the uploaded object leaves the reread record with none.
  EXPECT_EQ(fieldsOf(again), fieldsOf(stored));
}

TEST_F(UserWatchSettingsRecordTest, TheValuesAWatchTransferWrites) {
  UserWatchSettings settings;
  settings.setSleepStartTime(22);
  settings.setSleepStopTime(6);
  settings.setDateFormat(1);
  settings.setDistanceUnit(0);
  settings.setIsAutoSleep(false);
  struct Case {
    const char* code;
    std::optional<bool> is24HourTime;
    std::optional<std::string> expected;
  };
  // Code "2000" runs the other way round: 24-hour time writes "0" and 12-hour time "1". With no
  // value given the result is "1", here for a record whose own 24-hour setting is off. "1027" has
  // no value because this record has no entries, and an unknown code such as "9999" has none
  // either.
  const Case cases[] = {
      {"10004011", std::nullopt, "22"},
      {"10004012", std::nullopt, "6"},
      {"2000", true, "0"},
      {"2000", false, "1"},
      {"2000", std::nullopt, "1"},
      {"2001", std::nullopt, "1"},
      {"2004", std::nullopt, "0"},
      {"10004010", std::nullopt, "0"},
      {"1027", std::nullopt, std::nullopt},
      {"9999", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(settings.deviceSettingValue(c.code, c.is24HourTime), c.expected) << c.code;

  // The master switch: none without entries, then off only while an entry says so.
  const std::pair<Dictionary, std::string> masters[] = {
      {Dictionary{{"deviceNotifications", Value(false)}}, "0"},
      {Dictionary{{"com.apple.MobileSMS", Value(false)}}, "1"},
      {Dictionary{{"deviceNotifications", Value(true)}, {"com.google.Gmail", Value(false)}}, "1"},
  };
  for (const auto& [entries, expected] : masters)
    EXPECT_EQ(withNotifications(entries).deviceSettingValue("1027", true), expected);
  // Only the date format is set, so "2004" below reports the distance unit of a new record, 1,
  // where the record above gave "0".
  UserWatchSettings other;
  other.setDateFormat(2);
  EXPECT_EQ(other.deviceSettingValue("2001", true), "0") << "only 1 is day first";
  EXPECT_EQ(other.deviceSettingValue("2004", true), "1");
}

TEST_F(UserWatchSettingsRecordTest, TheNotificationTableLeavesTheMasterSwitchOut) {
  const UserWatchSettings settings =
      withNotifications(Dictionary{{"deviceNotifications", Value(true)},
                                   {"com.apple.mobilephone", Value(true)},
                                   {"com.google.Gmail", Value(false)},
                                   {"com.apple.mobilemail", Value(true)},
                                   {"com.apple.MobileSMS", Value(false)},
                                   {"org.example.app", Value(true)}});
  // The vector comparison also fixes the order, which is that of the entries. The number at the
  // end goes with the app's key: both mail apps share 2, and org.example.app gets 255.
  EXPECT_EQ(settings.deviceNotificationSettings(),
            (std::vector<WatchNotificationSetting>{{"com.apple.mobilephone", true, 1},
                                                   {"com.google.Gmail", false, 2},
                                                   {"com.apple.mobilemail", true, 2},
                                                   {"com.apple.MobileSMS", false, 3},
                                                   {"org.example.app", true, 255}}));
}

TEST_F(UserWatchSettingsRecordTest, SleepHoursAsThePickersShowThem) {
  // A new record has 24-hour time off, so this one uses the twelve-hour rules.
  UserWatchSettings twelve;
  const std::string am = vantaline::localized("def_am"), pm = vantaline::localized("def_pm");
  struct Case {
    int64_t hour, shown;
    std::string label;
    bool isAM;
  };
  // The rows sit at the edges of the twelve-hour clock. Hour 0 shows as 12 am and hour 12 as 12
  // pm, so the way back needs the am flag: 12 with am gives 0, 12 with pm stays 12, and 1 with pm
  // gives 13.
  for (const Case& c : {Case{0, 12, am, true}, Case{1, 1, am, true}, Case{11, 11, am, true},
                        Case{12, 12, pm, false}, Case{13, 1, pm, false}, Case{21, 9, pm, false},
                        Case{23, 11, pm, false}}) {
    SCOPED_TRACE(c.hour);
    EXPECT_EQ(twelve.displayHour(c.hour), c.shown);
    EXPECT_EQ(twelve.meridian(c.hour), (vantaline::SelectedTimeMeridian{c.label, c.isAM}));
    EXPECT_EQ(twelve.watchHour(c.shown, c.isAM), c.hour) << "and back";
  }
  UserWatchSettings day;
  day.setIs24Hour(true);
  for (int64_t hour : {0, 12, 21}) {
    EXPECT_EQ(day.displayHour(hour), hour);
    EXPECT_EQ(day.meridian(hour), (vantaline::SelectedTimeMeridian{"", false}));
    // With 24-hour time the am flag must have no effect, so both of its values are tried on the
    // same hour.
    EXPECT_EQ(day.watchHour(hour, true), hour);
    EXPECT_EQ(day.watchHour(hour, false), hour);
  }
}

// A database that does not open reads as no record and no section.
TEST_F(UserWatchSettingsRecordTest, ADatabaseThatDoesNotOpenReadsAsNoRecord) {
  UserWatchSettings stored;
  stored.setEmailAddress("locked@example.org");
  useDatabaseOfAnotherKey([&](platform::db::Database& keyed) {
    // The record is really written, so that finding nothing below comes from the database that
    // does not open and not from a record that was never there.
    ASSERT_TRUE(keyed.write([&] { keyed.add(stored, platform::db::UpdatePolicy::all); }));
  });
  EXPECT_FALSE(UserWatchSettings::find("locked@example.org"));
  EXPECT_FALSE(UserWatchSettings::toDictionary("locked@example.org"));
}

}  // namespace
}  // namespace apptest
