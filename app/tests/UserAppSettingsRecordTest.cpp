// The user's app settings record and its "appSettings" form: what a downloaded form gives (each
// key of its own kind, anything else the default), the form a stored record is uploaded as, and
// the tracking list both ways.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "data/UserAppSettings.h"
#include "platform/foundation/Json.h"
#include "tests/DataTestSupport.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::UserAppSettings;
using vantaline::VitalsTracking;

// A record is either built straight from a dictionary, as a download would give it, or stored with
// put and turned into its upload form by toDictionary, which finds it by email address. The
// fixture opens the database before each test and lets go of its handle before the base class
// tears down. Switches gathers the six settings into one comparable value, and trackingOf does the
// same for the tracking list, so that a whole record can be checked in one expectation.
class UserAppSettingsRecordTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    // The manager opens the database before the fixture takes its own handle on the default one.
    ASSERT_TRUE(manager().openDatabaseSynchronously());
    database_ = openDefault();
    ASSERT_TRUE(database_);
  }
  void TearDown() override {
    // The handle is released before the base class cleans up, so that it does not outlive what it
    // refers to.
    database_.reset();
    DataTest::TearDown();
  }
  // A failed assertion here leaves only this helper; the calling test is marked as failed but runs
  // on.
  void put(UserAppSettings settings) {
    ASSERT_TRUE(
        database_->write([&] { database_->add(settings, platform::db::UpdatePolicy::all); }));
  }
  // A key that occurs twice collapses to its later entry, so a comparison through this map cannot
  // reveal duplicates; the size of the list has to be checked as well.
  static std::map<std::string, bool> trackingOf(const UserAppSettings& settings) {
    std::map<std::string, bool> out;
    for (const auto& entry : settings.tracking())
      out[entry.key()] = entry.value();
    return out;
  }
  std::shared_ptr<platform::db::Database> database_;
};

// The switches in the order notification, insights, sync complete, daily report, night mode,
// AFib detection.
struct Switches {
  // These initial values are the expected defaults of a record. Night mode is the only switch that
  // starts off.
  bool notification = true, insights = true, syncComplete = true, dailyReport = true,
       nightMode = false, afib = true;
  friend bool operator==(const Switches&, const Switches&) = default;
};
// Lets a failed comparison print the switches as digits in declaration order; the defaults read
// 111101.
std::ostream& operator<<(std::ostream& out, const Switches& s) {
  return out << s.notification << s.insights << s.syncComplete << s.dailyReport << s.nightMode
             << s.afib;
}

TEST_F(UserAppSettingsRecordTest, ADownloadedFormSetsEachSwitchOnlyFromAValueOfItsKind) {
  // Takes the switches by value and returns the changed copy, so each case spells out only where
  // it departs from the defaults.
  auto with = [](Switches s, auto change) {
    change(s);
    return s;
  };
  struct Case {
    const char* name;
    Dictionary form;
    Switches expected;
  };
  // Insights and sync complete are read from texts, the other four from numbers; a value of the
  // wrong kind leaves the default. A text is judged by its number: "-3" is on, "+0" is off, and
  // one that cannot be read as a 64-bit number is off, even where the default is on.
  const Case cases[] = {
      {"{}: every default", Dictionary{}, Switches{}},
      {"numbers 0",
       Dictionary{{"notification", Value(int64_t{0})},
                  {"dailyReport", Value(int64_t{0})},
                  {"nightMode", Value(int64_t{2})},
                  {"afibDetectionNotification", Value(int64_t{0})}},
       with(Switches{},
            [](Switches& s) {
              s.notification = false;
              s.dailyReport = false;
              // The form sends 2, so a number other than 1 also turns a switch on.
              s.nightMode = true;
              s.afib = false;
            })},
      {"a number switch sent as text keeps its default",
       Dictionary{{"notification", Value("0")}, {"nightMode", Value("1")}}, Switches{}},
      {"texts \"1\" and \"0\"",
       Dictionary{{"insightsNotification", Value("1")}, {"syncCompleteNotification", Value("0")}},
       with(Switches{}, [](Switches& s) { s.syncComplete = false; })},
      {"a text of no number is off",
       Dictionary{{"insightsNotification", Value("yes")}, {"syncCompleteNotification", Value("")}},
       with(Switches{},
            [](Switches& s) {
              s.insights = false;
              s.syncComplete = false;
            })},
      {"signed texts",
       Dictionary{{"insightsNotification", Value("-3")}, {"syncCompleteNotification", Value("+0")}},
       with(Switches{}, [](Switches& s) { s.syncComplete = false; })},
      {"a text beyond 64 bits is off",
       Dictionary{{"insightsNotification", Value("99999999999999999999")}},
       with(Switches{}, [](Switches& s) { s.insights = false; })},
      {"a text switch sent as a number keeps its default",
       Dictionary{{"insightsNotification", Value(int64_t{0})},
                  {"syncCompleteNotification", Value(int64_t{0})}},
       Switches{}},
  };
  const UserAppSettings fresh;
  EXPECT_TRUE(fresh.afibDetectionNotification()) << "a new user's record";
  for (const auto& c : cases) {
    const UserAppSettings settings(c.form);
    // The values must follow the member order of Switches. All six are bool, so two swapped lines
    // would still compile.
    const Switches got{settings.notification(),
                       settings.insightsNotification(),
                       settings.syncCompleteNotification(),
                       settings.dailyReport(),
                       settings.nightMode(),
                       settings.afibDetectionNotification()};
    EXPECT_EQ(got, c.expected) << c.name;
    // None of the forms has a tracking key, and a missing one gives an empty list.
    EXPECT_TRUE(settings.tracking().empty()) << c.name;
    EXPECT_FALSE(settings.isSynced()) << c.name;
    EXPECT_EQ(settings.metaData(), "") << c.name;
  }
}

TEST_F(UserAppSettingsRecordTest, TheTrackingObjectBecomesTheListAndGoesBackOnePerKey) {
  const UserAppSettings downloaded(
      Dictionary{{"tracking", Dictionary{{"bp", Value(int64_t{1})},
                                         {"ekg", Value(int64_t{0})},
                                         {"oxygen", Value(int64_t{5})}}}});
  // Numbers become flags by being nonzero, so oxygen with 5 is on.
  EXPECT_EQ(trackingOf(downloaded),
            (std::map<std::string, bool>{{"bp", true}, {"ekg", false}, {"oxygen", true}}));
  EXPECT_EQ(downloaded.tracking().size(), 3u);
  // An object holding anything but numbers is no tracking list.
  const UserAppSettings mixed(
      Dictionary{{"tracking", Dictionary{{"bp", Value(int64_t{1})}, {"ekg", Value("0")}}}});
  // One text among the numbers voids the whole object; the valid bp entry is not kept either.
  EXPECT_TRUE(mixed.tracking().empty());

  // A stored list naming a key twice goes up with its later entry.
  UserAppSettings stored;
  stored.setEmailAddress("form@example.org");
  // bp is listed first as on and last as off, so the form must carry 0 for it.
  stored.setTracking(std::vector<VitalsTracking>{VitalsTracking::make("bp", true),
                                                 VitalsTracking::make("sleep", false),
                                                 VitalsTracking::make("bp", false)});
  put(stored);
  auto form = UserAppSettings::toDictionary("form@example.org");
  ASSERT_TRUE(form);
  // The flags go up as the numbers 0 and 1, not as booleans.
  EXPECT_EQ(form->get("tracking"),
            Value(Dictionary{{"bp", Value(int64_t{0})}, {"sleep", Value(int64_t{0})}}));
  EXPECT_FALSE(UserAppSettings::toDictionary("nobody@example.org")) << "no record, no form";
}

// The upload form of a stored record, as the web service receives it.
TEST_F(UserAppSettingsRecordTest, TheUploadFormOfAStoredRecord) {
  // On and off alternate through the six switches, so a value written under its neighbour's key
  // would show in the text below.
  UserAppSettings stored;
  stored.setEmailAddress("golden@example.org");
  stored.setNotification(true);
  stored.setInsightsNotification(false);
  stored.setSyncCompleteNotification(true);
  stored.setDailyReport(false);
  stored.setNightMode(true);
  stored.setAfibDetectionNotification(false);
  // The metadata must not turn up in the form; the exact comparison below would fail if it did,
  // and likewise for the email address.
  stored.setMetaData("kept here only");
  stored.setTracking(std::vector<VitalsTracking>{VitalsTracking::make("overview", true),
                                                 VitalsTracking::make("bp", true),
                                                 VitalsTracking::make("weight", false)});
  put(stored);
  auto form = UserAppSettings::toDictionary("golden@example.org");
  ASSERT_TRUE(form);
  platform::JsonWritingOptions sorted;
  // The result is compared as one text, which needs a fixed key order.
  sorted.sortedKeys = true;
  auto text = platform::Json::serialize(Value(*form), sorted);
  ASSERT_TRUE(text);
  // Insights and sync complete are written as the texts "0" and "1", matching the kind the reading
  // side accepts for them. As plain numbers they would be ignored on the way back and fall to
  // their defaults.
  EXPECT_EQ(*text, R"({"afibDetectionNotification":0,"dailyReport":0,"insightsNotification":"0",)"
                   R"("nightMode":1,"notification":1,"syncCompleteNotification":"1",)"
                   R"("tracking":{"bp":1,"overview":1,"weight":0}})");
  // Read back, the form gives the same switches and list.
  const UserAppSettings again(*form);
  EXPECT_EQ(trackingOf(again), trackingOf(stored));
  // Insights and daily report are on by default and night mode is off, so these three values can
  // only have come from the form.
  EXPECT_FALSE(again.insightsNotification());
  EXPECT_FALSE(again.dailyReport());
  EXPECT_TRUE(again.nightMode());
}

}  // namespace
}  // namespace apptest
