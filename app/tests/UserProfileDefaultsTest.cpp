// The signed-in user's default records (settings, goals, ECG settings, reminders) from the
// bundle's tables, the watch settings that follow the region and the phone, the per-user record
// savers, and the insight dashboard content, against the web-service stand-in on loopback with
// the virtual clock and the app's database.
#include <gtest/gtest.h>

#include <atomic>
#include <map>

#include "base/Milliseconds.h"
#include "data/DataManager.h"
#include "data/UserEKGSettings.h"
#include "data/UserGoals.h"
#include "data/UserMedicalConditions.h"
#include "data/UserReminder.h"
#include "data/UserWatchSettings.h"
#include "devices/telehealth/PartnerSettings.h"
#include "insights/UserInsight.h"
#include "logging/CrashReporter.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testing/Reset.h"
#include "shell/AppRecords.h"
#include "tests/CloudSyncTestSupport.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/UserTimePref.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::UserProfileManager;

// Adds to the cloud fixture a fixed American locale, a count of "insightsUpdated" posts, writers
// for the region file and the bundle's tables, and readers for stored records. A test writes
// region and tables first, calls UserProfileManager, runs the queues where the work goes on in the
// background, and then reads the database again through find or storedState. The default tables
// hold some unusable values on purpose, so that fallbacks are exercised too.
class UserProfileDefaultsTest : public CloudSyncTest {
 protected:
  void SetUp() override {
    CloudSyncTest::SetUp();
    platform::Locale::setCurrent(platform::Locale("en_US"));
    // Set back before the observer is registered, so that a post arriving right after registration
    // is not lost.
    posts_ = 0;
    observer_ = platform::NotificationCenter::defaultCenter().addObserver(
        "insightsUpdated", [this](const platform::Notification&) { ++posts_; });
  }
  void TearDown() override {
    // The callback holds a bare pointer to this fixture. It has to go before the fixture is
    // destroyed, or a late post would write to a dead object.
    platform::NotificationCenter::defaultCenter().removeObserver(observer_);
    platform::Locale::setCurrent(std::nullopt);
    CloudSyncTest::TearDown();
  }

  // The region file of "US" with these sections besides the web and analytics ones.
  void writeRegionWith(const std::string& sections) {
    write("NADefaultConfiguration.json",
          R"({"API_CONFIGURATION": {"PROD": {"BASE_URL": "https://api.unused.example"}},
              "ANALYTICS_CONFIGURATION": {"IOS": {"PROD": {"KEY": "analytics-key"}}},
              "APP_SUPPORT_CONFIGURATION": {"APP_MAINTENANCE_URL": {"PROD": ")" +
              standIn().maintenanceURL() + R"("}})" + (sections.empty() ? "" : ", " + sections) +
              "}");
    vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
  }
  // Serialises the table as an XML property list under the given name, so it may hold only types
  // that a property list knows. If that fails, no file is written.
  void writeTable(const std::string& name, const Value& table) {
    auto xml = platform::PropertyList::serializeXML(table);
    ASSERT_TRUE(xml);
    write(name + ".plist", std::string(xml->begin(), xml->end()));
  }
  // A mixture of good and unusable values: 630 is no hour of the day, "six" is text where a number
  // belongs, and the overview's 0 disagrees with the region used in the first test. Tidying these
  // up would take away that test's fallback cases.
  static Dictionary defaults() {
    return Dictionary{
        {"isAppNotification", Value(true)},
        {"isInsightNotification", Value(false)},
        {"isNightMode", Value(true)},
        {"vitalTracking", Dictionary{{"bp", Value(int64_t{1})}, {"overview", Value(int64_t{0})}}},
        {"targetSteps", Value(int64_t{9000})},
        {"targetSleep", Value(int64_t{420})},
        {"targetSystolic", Value(int64_t{125})},
        {"targetDiastolic", Value(int64_t{82})},
        {"userEKGSettings", Dictionary{{"maxDuration", Value(int64_t{60})},
                                       {"isVoiceNotes", Value(true)},
                                       {"paperSize", Value("Letter")},
                                       {"leadsConfig", Value("six")}}},
        {"watchNotifications", Dictionary{{"deviceNotifications", Value(int64_t{1})}}},
        {"distanceUnit", Value(int64_t{1})},
        {"isAutoSleep", Value(true)},
        {"autoSleepStartTime", Value(int64_t{23})},
        {"autoSleepStopTime", Value(int64_t{630})},
        {"dateFormat", Value(int64_t{0})},
    };
  }
  // One reminder at 7:45; the tests vary its id and its days.
  static Dictionary reminder(int64_t id, Dictionary days) {
    return Dictionary{
        {"id", Value(id)},          {"hour", Value(int64_t{7})}, {"minute", Value(int64_t{45})},
        {"type", Value("measure")}, {"enabled", Value(true)},    {"days", std::move(days)}};
  }
  void writeTables() {
    writeTable("DefaultAppSettings-Prod", Value(defaults()));
    // Tuesday has a text where a Bool belongs, to show what becomes of an unreadable day.
    writeTable("DefaultReminders",
               Value(Array{Value(
                   reminder(1, Dictionary{{"Monday", Value(true)}, {"Tuesday", Value("x")}}))}));
  }

  // Finds the signed-in user's record of a kind that has the address as its key, or nothing. The
  // refresh comes first so that writes made on other threads are seen.
  template <class Record>
  std::optional<Record> find() {
    database_->refresh();
    return database_->object<Record>(Value(std::string(kEmail)));
  }
  // Takes a snapshot of the listed kinds with all their fields, timestamps included, so that
  // comparing two of them shows even a record rewritten with equal content but a new time. A kind
  // missing from the list is not compared.
  std::map<std::string, Value> storedState() {
    database_->refresh();
    std::map<std::string, Value> state;
    for (const char* kind : {"UserWatchSettings", "UserAppSettings", "UserGoals", "UserEKGSettings",
                             "UserReminder", "ReminderDay"}) {
      Array rows;
      for (const auto& row : database_->objects(kind))
        rows.push_back(Value(row.toDictionary()));
      state[kind] = Value(rows);
    }
    return state;
  }
  void runQueues(double seconds = 10.0) {
    // The condition never holds, so the virtual clock runs for the full time given and the main
    // loop is emptied at each check. The last call after it handles what the final stretch has
    // queued.
    vclock().runUntil(
        [&] {
          platform::RunLoop::main().runUntilIdle();
          return false;
        },
        seconds);
    platform::RunLoop::main().runUntilIdle();
  }
  size_t requestsTo(const std::string& method, const std::string& path) const {
    size_t count = 0;
    for (const auto& entry : standIn_->journal())
      count += entry.method == method && entry.path == path;
    return count;
  }
  // Changes a detached copy and stores it, which leaves the profile's other fields as they were.
  void setProfileCountry(const std::string& country) {
    auto profile = vantaline::UserProfile::fetch(kEmail);
    ASSERT_TRUE(profile);
    vantaline::UserProfile copy(profile->detachedCopy());
    copy.setCountry(country);
    storeRecord(copy);
  }
  // The default database opens only with another key from now on.
  void lockDatabase() {
    // Lets go of the open database before the default changes. Afterwards database_ is empty, so
    // find and storedState must not be called in the same test.
    database_.reset();
    platform::db::Configuration configuration;
    configuration.fileURL = root_ / "keyed.db";
    configuration.schemaVersion = vantaline::DataManager::schemaVersion;
    configuration.registry = vantaline::appRecordRegistry();
    configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x11));
    platform::db::Configuration::setDefaultConfiguration(configuration);
    // Creates the file under the first key, so that the second key has an existing encrypted file
    // to fail on.
    ASSERT_TRUE(platform::db::Database::open());
    configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x22));
    platform::db::Configuration::setDefaultConfiguration(configuration);
    // Proves the premise: if the other key opened the file, the test built on this helper would
    // check nothing.
    ASSERT_FALSE(platform::db::Database::open());
  }
  // Looks for the text anywhere inside a breadcrumb, so the rest of the message may change freely.
  static bool breadcrumbNames(const std::string& unit) {
    for (const auto& crumb : vantaline::CrashReporter::shared().breadcrumbs())
      if (crumb.find(unit) != std::string::npos)
        return true;
    return false;
  }

  // Atomic because a notification is delivered on the thread that posts it, which need not be the
  // test's own.
  std::atomic<int> posts_{0};
  platform::NotificationCenter::Token observer_;
};

// --- Default records

// The first run creates every missing record from the tables; the second changes nothing.
TEST_F(UserProfileDefaultsTest, DefaultsAreCreatedOnceFromTheTables) {
  writeRegionWith(R"("UNITS_CONFIGURATION": {"DISTANCE_UNIT_DEFAULT": "mile"},
                     "DISPLAY_CONFIGURATION": {"BLOODPRESSURE_GOALS": true,
                                               "DASHBOARD_OVERVIEW_SECTION": true})");
  // The tables have to exist before the defaults are created, since that is where the values are
  // read from.
  writeTables();
  UserProfileManager::createDefaultUserRecords();

  auto watch = find<vantaline::UserWatchSettings>();
  ASSERT_TRUE(watch);
  EXPECT_EQ(watch->distanceUnit(), 1);
  EXPECT_TRUE(watch->isAutoSleep());
  // 23 is a valid hour and is taken from the table, in contrast to the stop time below.
  EXPECT_EQ(watch->sleepStartTime(), 23);
  EXPECT_EQ(watch->sleepStopTime(), 7) << "630 is no hour of the day: the record's own stays";
  EXPECT_FALSE(watch->is24Hour()) << "an American phone shows a 12-hour clock";
  EXPECT_EQ(watch->notificationValues(), (Dictionary{{"deviceNotifications", Value(int64_t{1})}}));
  // The kinds start with different marks: new watch settings and goals wait for upload, while new
  // app settings count as synced.
  EXPECT_FALSE(watch->isSynced());

  auto settings = find<vantaline::UserAppSettings>();
  ASSERT_TRUE(settings);
  EXPECT_TRUE(settings->isSynced()) << "a default is not uploaded as a change of the user's";
  EXPECT_TRUE(settings->notification());
  EXPECT_FALSE(settings->insightsNotification());
  EXPECT_TRUE(settings->nightMode());
  // Collected into a map, so the order of the stored entries does not matter.
  std::map<std::string, bool> tracking;
  for (const auto& entry : settings->tracking())
    tracking[entry.key()] = entry.value();
  EXPECT_EQ(tracking, (std::map<std::string, bool>{{"bp", true}, {"overview", true}}))
      << "the overview follows the region, not the table";

  auto goals = find<vantaline::UserGoals>();
  ASSERT_TRUE(goals);
  EXPECT_EQ(goals->steps(), 9000);
  EXPECT_EQ(goals->sleepGoal(), 420);
  EXPECT_EQ(goals->integer(vantaline::UserGoals::kSystolic), 125);
  EXPECT_EQ(goals->integer(vantaline::UserGoals::kDiastolic), 82);
  EXPECT_FALSE(goals->isSynced()) << "new goals travel with the next profile upload";

  auto ekg = find<vantaline::UserEKGSettings>();
  ASSERT_TRUE(ekg);
  EXPECT_EQ(ekg->maxDuration(), 60);
  EXPECT_TRUE(ekg->isVoiceNotes());
  EXPECT_EQ(ekg->paperSize(), "Letter");
  EXPECT_EQ(ekg->leadsConfig(), 1) << "a text where a number belongs keeps the record's own";

  auto reminders = database_->objects<vantaline::UserReminder>().toVector();
  ASSERT_EQ(reminders.size(), 1u);
  EXPECT_EQ(reminders[0].id(), 1);
  EXPECT_EQ(reminders[0].hour(), 7);
  EXPECT_EQ(reminders[0].minute(), 45);
  // Equal timestamps mean that no local change is waiting; a default reminder must not look like
  // an edit by the user.
  EXPECT_EQ(reminders[0].syncTimestamp(), reminders[0].updatedTimestamp());
  // Tuesday's "x" ends up as off, and the day is still stored, not dropped.
  std::map<std::string, bool> days;
  for (const auto& day : reminders[0].days())
    days[day.day()] = day.enable();
  EXPECT_EQ(days, (std::map<std::string, bool>{{"Monday", true}, {"Tuesday", false}}));

  const auto first = storedState();
  // Moves the time on between the runs. Without this a second run that rewrote the records would
  // stamp them with the same time and go unnoticed.
  vclock().runFor(90.0);
  UserProfileManager::createDefaultUserRecords();
  EXPECT_EQ(storedState(), first) << "a second run changes nothing";
}

// Goals without blood-pressure targets get the defaults where the region offers them; the
// user's own steps stay. Without the region's switch new goals have 0/0.
TEST_F(UserProfileDefaultsTest, BloodPressureTargetsFollowTheRegion) {
  writeTables();
  writeRegionWith(R"("DISPLAY_CONFIGURATION": {"BLOODPRESSURE_GOALS": false})");
  // With the region's switch off the table's 125/82 is ignored and the targets stay 0/0, while the
  // steps still come from the table.
  UserProfileManager::createDefaultGoals(defaults());
  auto goals = find<vantaline::UserGoals>();
  ASSERT_TRUE(goals);
  EXPECT_EQ(goals->steps(), 9000);
  EXPECT_EQ(goals->integer(vantaline::UserGoals::kSystolic), 0);
  EXPECT_EQ(goals->integer(vantaline::UserGoals::kDiastolic), 0);

  // Now the record holds the user's 4000 steps beside targets of 0/0, so the next call has one
  // value to keep and two to fill in.
  vantaline::UserGoals own(goals->detachedCopy());
  own.setSteps(4000);
  storeRecord(own);
  writeRegionWith(R"("DISPLAY_CONFIGURATION": {"BLOODPRESSURE_GOALS": true})");
  // Works on the existing record: the targets become 125/82 and the 4000 steps are not replaced by
  // the table's 9000.
  UserProfileManager::createDefaultGoals(defaults());
  goals = find<vantaline::UserGoals>();
  EXPECT_EQ(goals->steps(), 4000) << "the user's steps are never overwritten";
  EXPECT_EQ(goals->integer(vantaline::UserGoals::kSystolic), 125);
  EXPECT_EQ(goals->integer(vantaline::UserGoals::kDiastolic), 82);
}

// A database holding only reminder 200 gets no default reminders; with no table, none either.
TEST_F(UserProfileDefaultsTest, AnyStoredReminderKeepsTheDefaultsOut) {
  writeTables();
  // Any stored reminder is enough, even one whose id is not in the table. Had the defaults been
  // added, reminder 1 would make the count 2.
  vantaline::UserReminder ekgReminder;
  ekgReminder.setId(200);
  storeRecord(ekgReminder);
  UserProfileManager::createDefaultUserRecords();
  database_->refresh();
  EXPECT_EQ(database_->objects<vantaline::UserReminder>().count(), 1u);
}

// A downloaded reminder replaces a synced one but not a local change still waiting for upload;
// what it stores counts as uploaded.
TEST_F(UserProfileDefaultsTest, ADownloadedReminderKeepsAPendingLocalChange) {
  // Reminder 5 was updated at 2000 but synced at 1000, so its change is still waiting. Reminder 6
  // has 2000 for both and counts as uploaded.
  for (const auto& [id, pending] : {std::pair{5, true}, std::pair{6, false}}) {
    vantaline::UserReminder local;
    local.setId(id);
    local.setHour(6);
    local.setUpdatedTimestamp(2000);
    local.setSyncTimestamp(pending ? 1000 : 2000);
    storeRecord(local);
  }
  vclock().runFor(3.0);
  // The ids arrive as text and have to match the stored numbers 5 and 6; 7 is new.
  Array list;
  for (const char* id : {"5", "6", "7"})
    list.push_back(Value(Dictionary{{"id", Value(id)}, {"hour", Value(int64_t{21})}}));
  // The second entry has no list at all and must not disturb the reminders from the first.
  UserProfileManager::storeDownloadedReminders(
      Array{Value(Dictionary{{"reminderList", Value(list)}}), Value(Dictionary{})});
  database_->refresh();
  std::map<int64_t, int64_t> hours;
  for (const auto& reminder : database_->objects<vantaline::UserReminder>().toVector()) {
    hours[reminder.id()] = reminder.hour();
    // Reminder 5 keeps its own pair of timestamps, 2000 and 1000, so that its change still goes up
    // later.
    if (reminder.id() != 5) {
      EXPECT_EQ(reminder.syncTimestamp(), reminder.updatedTimestamp()) << reminder.id();
    }
  }
  // The pending 5 keeps hour 6, the synced 6 takes the download's 21, and 7 is created with 21.
  EXPECT_EQ(hours, (std::map<int64_t, int64_t>{{5, 6}, {6, 21}, {7, 21}}));
}

// --- Watch settings

// A new record's distance unit: kilometres in a "km" region whatever the table says; the table's
// unit in a "mile" region, and the record's own without one. The clock follows the phone.
TEST_F(UserProfileDefaultsTest, ANewWatchRecordTakesTheRegionsDistanceUnit) {
  struct Case {
    const char* unit;
    std::optional<int64_t> tableUnit;
    const char* locale;
    int64_t expected;
    bool is24Hour;
  };
  // In the first row the table says 1 but the "km" region wins with 0. In the second the table's 1
  // is used and the British locale gives a 24-hour clock. In the third the table has no unit and
  // the record's own 1 remains.
  const Case cases[] = {{"km", 1, "en_US", 0, false},
                        {"mile", 1, "en_GB", 1, true},
                        {"mile", std::nullopt, "en_US", 1, false}};  // a new record's miles
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + (c.tableUnit ? " with" : " without") + " a table unit");
    // Each round needs a new record, because an existing one is not filled from the table in the
    // same way.
    ASSERT_TRUE(database_->write([&] { database_->removeAll("UserWatchSettings"); }));
    writeRegionWith(std::string(R"("UNITS_CONFIGURATION": {"DISTANCE_UNIT_DEFAULT": ")") + c.unit +
                    "\"}");
    platform::Locale::setCurrent(platform::Locale(c.locale));
    // The shared table already carries a distance unit, so the case without one has to erase it.
    Dictionary table = defaults();
    if (c.tableUnit)
      table.set("distanceUnit", Value(*c.tableUnit));
    else
      table.erase("distanceUnit");
    UserProfileManager::setUpWatchSettings(table);
    auto watch = find<vantaline::UserWatchSettings>();
    ASSERT_TRUE(watch);
    EXPECT_EQ(watch->distanceUnit(), c.expected);
    EXPECT_EQ(watch->is24Hour(), c.is24Hour);
  }
}

// A "GB" user's watch in kilometres, in a "mile" region, with no active watch: miles and one
// profile upload; a record already in miles is left alone. An existing record without
// notifications gets the default list.
TEST_F(UserProfileDefaultsTest, AUKUsersWatchFollowsTheRegionsMiles) {
  writeRegionWith(R"("UNITS_CONFIGURATION": {"DISTANCE_UNIT_DEFAULT": "mile"})");
  // Lower case on purpose: the country has to be recognised as "GB" all the same.
  setProfileCountry("gb");
  vantaline::UserWatchSettings watch;
  watch.setEmailAddress(kEmail);
  // Starts in kilometres and marked as synced, so the upload counted below comes from the change
  // of unit.
  watch.setDistanceUnit(0);
  watch.setIsSynced(true);
  storeRecord(watch);

  UserProfileManager::setUpWatchSettings(defaults());
  // The profile upload goes through the queues, so it is not in the journal until they have run.
  runQueues();
  auto stored = find<vantaline::UserWatchSettings>();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->distanceUnit(), 1);
  EXPECT_EQ(stored->notificationValues(), (Dictionary{{"deviceNotifications", Value(int64_t{1})}}));
  EXPECT_EQ(requestsTo("POST", "/user"), 1u);

  // The journal keeps the first upload, so a total that is still 1 means the second call sent
  // nothing.
  UserProfileManager::setUpWatchSettings(defaults());
  runQueues();
  EXPECT_EQ(requestsTo("POST", "/user"), 1u) << "a record in miles is left alone";
}

// The locale alignment: day before month stores 1, month first 0.
TEST_F(UserProfileDefaultsTest, TheWatchDateFormatFollowsTheLocalesDayOrder) {
  vantaline::UserWatchSettings watch;
  watch.setEmailAddress(kEmail);
  // Neither 0 nor 1, so the first round passes only if the format is really written.
  watch.setDateFormat(7);
  storeRecord(watch);
  for (const auto& [locale, expected] : {std::pair{"en_GB", 1}, std::pair{"en_US", 0}}) {
    SCOPED_TRACE(locale);
    platform::Locale::setCurrent(platform::Locale(locale));
    UserProfileManager::syncWatchDateFormatInBackground();
    // The alignment runs in the background; reading the record before the queues have run could
    // still show the old value.
    runQueues();
    EXPECT_EQ(find<vantaline::UserWatchSettings>()->dateFormat(), expected);
  }
}

// --- Savers

// The key is the record's own address when it has one, else the current user's; timestamps
// and synced marks are set as each kind asks.
TEST_F(UserProfileDefaultsTest, SaversKeyRecordsByTheirOwnOrTheCurrentAddress) {
  vclock().runFor(5.0);
  vantaline::UserGoals goals;
  goals.setSteps(1234);
  // Marked as synced although it is being changed: the saver has to take the mark away, or the new
  // goals would not be uploaded.
  goals.setIsSynced(true);
  auto saved = UserProfileManager::saveUserGoals(goals);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->emailAddress(), kEmail);
  EXPECT_FALSE(saved->isSynced());
  // An exact comparison works because the virtual clock does not move between the save and this
  // line.
  EXPECT_EQ(saved->updatedTimestamp(), vantaline::currentTimeMilliseconds());
  EXPECT_EQ(find<vantaline::UserGoals>()->steps(), 1234);

  vantaline::UserTimePref times;
  // Has an address of its own, so it must be stored under that one; the second lookup makes sure
  // the current user did not get a record as well.
  times.setEmailAddress("someone.else@example.org");
  times.setMorningStartHours(5);
  ASSERT_TRUE(UserProfileManager::saveUserTimePref(times));
  EXPECT_TRUE(vantaline::UserTimePref::fetch("someone.else@example.org"));
  EXPECT_FALSE(vantaline::UserTimePref::fetch(kEmail));

  vantaline::UserAppSettings settings;
  settings.setIsSynced(true);
  auto stored = UserProfileManager::saveUserAppSettings(settings);
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->isSynced()) << "app settings keep the caller's mark";

  // Carries no address, so it has to be found under the signed-in user's.
  vantaline::PartnerSettings partner;
  ASSERT_TRUE(UserProfileManager::savePartnerSettings(partner));
  database_->refresh();
  EXPECT_TRUE(database_->object<vantaline::PartnerSettings>(Value(std::string(kEmail))));
}

// A database that does not open with the key in force: every saver and default answers, logs
// its unit and stops nothing.
TEST_F(UserProfileDefaultsTest, ADatabaseThatDoesNotOpenIsAnErrorNotAStop) {
  // With the tables in place the defaults have values to store, so what fails afterwards is the
  // database and not a missing table.
  writeTables();
  lockDatabase();
  EXPECT_FALSE(UserProfileManager::saveUserWatchSettings(vantaline::UserWatchSettings()));
  EXPECT_FALSE(UserProfileManager::saveUserMedicalConditions(vantaline::UserMedicalConditions()));
  EXPECT_FALSE(UserProfileManager::saveUserEKGSettings(vantaline::UserEKGSettings()));
  EXPECT_TRUE(breadcrumbNames("UserWatchSettings"));
  EXPECT_TRUE(breadcrumbNames("UserMedicalConditions"));
  EXPECT_TRUE(breadcrumbNames("UserEKGSettings"));
  // These two calls return nothing to check; that the test gets past them is the point.
  UserProfileManager::createDefaultUserRecords();
  UserProfileManager::updateEKGLeadsConfig(true);
  // Goals that cannot be read are not taken for missing ones, so the user is not sent to the
  // set-up screen.
  EXPECT_FALSE(UserProfileManager::needsProfileSetup());
  // No saver called above deals with reminders, so this breadcrumb shows that creating the
  // defaults got as far as them.
  EXPECT_TRUE(breadcrumbNames("UserReminder"));
}

// The ECG settings' updates need settings; the set-up screen is due only while never visited and
// without goals.
TEST_F(UserProfileDefaultsTest, EKGUpdatesAndTheProfileSetUpQuestion) {
  UserProfileManager::updateEKGLeadsConfig(true);
  EXPECT_FALSE(find<vantaline::UserEKGSettings>()) << "no settings, nothing to update";
  UserProfileManager::createDefaultEKGSettings(defaults());
  // The default record keeps its own value of 1, since the table's "six" is unusable; the update
  // with true then makes it 2.
  UserProfileManager::updateEKGLeadsConfig(true);
  UserProfileManager::updateEKGDeviceType("KVQDeviceTypeMobile");
  EXPECT_EQ(find<vantaline::UserEKGSettings>()->leadsConfig(), 2);
  EXPECT_EQ(find<vantaline::UserEKGSettings>()->deviceType(), "KVQDeviceTypeMobile");
  // The answer follows the device type just stored: the mobile type counts as a partner's device
  // and the other one below does not.
  EXPECT_TRUE(UserProfileManager::isPartnerEKGDeviceSelected());
  UserProfileManager::updateEKGDeviceType("KVQDeviceTypeTessaroOne");
  EXPECT_FALSE(UserProfileManager::isPartnerEKGDeviceSelected());

  EXPECT_TRUE(UserProfileManager::needsProfileSetup());
  // The presence of the key decides and not its value, so storing false also ends the question.
  platform::UserDefaults::standard()->setBool(false, "isProfileSetupScreenVisited");
  EXPECT_FALSE(UserProfileManager::needsProfileSetup()) << "a stored Bool, even false";
  // Restores the state in which the screen is due, so the last answer depends on the goals alone.
  platform::UserDefaults::standard()->removeObjectForKey("isProfileSetupScreenVisited");
  UserProfileManager::createDefaultGoals(defaults());
  EXPECT_FALSE(UserProfileManager::needsProfileSetup());
}

// --- Insights

Value insight(int64_t type, const std::string& messageId, const std::string& frequency) {
  // The message text is the same everywhere; the type, the message id and the frequency are what
  // the tests vary.
  return Value(Dictionary{{"typeCode", Value(type)},
                          {"messageId", Value(messageId)},
                          {"frequency", Value(frequency)},
                          {"message", Value("m")}});
}

// An unread insight leaves its date (milliseconds cut off) and the frequency of the first
// non-default insight of type 132, and turns the banner on; a read one only posts.
TEST_F(UserProfileDefaultsTest, TheInsightAnswerLeavesItsMarkers) {
  auto defaultsStore = platform::UserDefaults::standard();
  // Switched on beforehand, so the false found after the answer shows that the handler cleared it.
  defaultsStore->setBool(true, "showInsightDashboardScreen");
  // Only the third entry qualifies: the first has type 133, and the second has type 132 but a
  // built-in message id. Hence "weekly" and neither "daily" nor "monthly".
  const Array insights{insight(133, "s-1", "daily"),
                       insight(132, vantaline::UserInsight::builtInMessageIds()[0], "monthly"),
                       insight(132, "s-2", "weekly")};
  UserProfileManager::handleInsightResponse(
      Dictionary{{"success", Value(true)},
                 {"data", Dictionary{{"readStatus", Value(false)},
                                     {"createdDate", Value(int64_t{1'700'000'000'999})},
                                     {"insights", Value(insights)}}}});
  runQueues(1.0);
  const Value created = defaultsStore->objectForKey("createDateOfNewInsight");
  ASSERT_TRUE(created.asDate());
  // 1'700'000'000'999 ms become 1'700'000'000 s; rounding to the nearest second would give one
  // more.
  EXPECT_EQ(created.asDate()->timeIntervalSince1970, 1'700'000'000.0);
  EXPECT_EQ(defaultsStore->stringForKey("frequencyTypeOfNewInsight"), std::string("weekly"));
  EXPECT_TRUE(defaultsStore->boolForKey("showInsightDashboardBanner"));
  EXPECT_FALSE(defaultsStore->boolForKey("showInsightDashboardScreen"));
  EXPECT_EQ(posts_, 1);

  // Removed first, so that a banner switched on by the read insight would be noticed.
  defaultsStore->removeObjectForKey("showInsightDashboardBanner");
  UserProfileManager::handleInsightResponse(
      Dictionary{{"success", Value(true)}, {"data", Dictionary{{"readStatus", Value(true)}}}});
  UserProfileManager::handleInsightResponse(Dictionary{{"success", Value(false)}});
  runQueues(1.0);
  // One post from the unread answer and one from the read one make 2; the failed answer adds none.
  EXPECT_EQ(posts_, 2) << "a read insight posts; a failed answer does nothing";
  EXPECT_FALSE(defaultsStore->boolForKey("showInsightDashboardBanner"));
}

// Two requests at once store the built-in set once; with the dashboard screen pending no request
// is sent.
TEST_F(UserProfileDefaultsTest, TwoRequestsStoreTheBuiltInSetOnce) {
  writeTable("InsightItems",
             Value(Array{insight(132, vantaline::UserInsight::builtInMessageIds()[0], "weekly"),
                         insight(134, vantaline::UserInsight::builtInMessageIds()[1], "daily")}));
  // With the screen pending both calls stay local, so the journal holds no insight request at the
  // end of this part.
  platform::UserDefaults::standard()->setBool(true, "showInsightDashboardScreen");
  UserProfileManager::requestInsightDashboardContent();
  // Called before the queues run, so both requests are outstanding together when the built-in set
  // is stored.
  UserProfileManager::requestInsightDashboardContent();
  runQueues();
  database_->refresh();
  auto stored = vantaline::UserInsight::stored(*database_);
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 2u);
  EXPECT_TRUE((*stored)[0].isDefault());
  // The table's items carry no image, so this one is added while the set is being stored.
  EXPECT_EQ((*stored)[0].image(), std::optional<std::string>("BP"));
  EXPECT_EQ(requestsTo("GET", "/insight"), 0u);

  platform::UserDefaults::standard()->setBool(false, "showInsightDashboardScreen");
  // The switch is off now, so this third call is the one that reaches the web service.
  UserProfileManager::requestInsightDashboardContent();
  runQueues();
  EXPECT_EQ(requestsTo("GET", "/insight"), 1u);
}

// The frequency: type 132 before 133 before the first; defaults skipped; other texts none.
TEST_F(UserProfileDefaultsTest, TheHistoricFrequencyIsChosenByType) {
  using F = vantaline::HistoricInsightsFrequency;
  const std::string builtIn = vantaline::UserInsight::builtInMessageIds()[0];
  struct Case {
    Array insights;
    std::optional<F> expected;
  };
  // Row two takes type 132 although 133 comes first, and row three takes 133 ahead of the leading
  // 134. In row four the answer is the built-in first entry's "weekly", not the "daily" of type
  // 135. In row five "yearly" is not a known frequency and gives no answer.
  const Case cases[] = {
      {{}, std::nullopt},
      {{insight(133, "a", "daily"), insight(132, "b", "monthly")}, F::monthly},
      {{insight(134, "a", "none"), insight(133, "b", "daily")}, F::daily},
      {{insight(132, builtIn, "weekly"), insight(135, "b", "daily")}, F::weekly},
      {{insight(135, "a", "yearly")}, std::nullopt},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Adds the row's index to a failure message, as the rows have no names.
    SCOPED_TRACE(i);
    EXPECT_EQ(UserProfileManager::historicInsightsFrequency(cases[i].insights), cases[i].expected);
  }
}

}  // namespace
}  // namespace apptest
