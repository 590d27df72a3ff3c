// The user profile: its web forms (download defaults, region units, consent rules, push tokens),
// its device formats, the measurement day, applying a downloaded profile with its sections, the
// picture, the upload and its synced marks, and the sign-in's initial details, against the
// web-service stand-in on loopback with the virtual clock and the app's database.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/UserAppSettings.h"
#include "data/UserGoals.h"
#include "data/UserMedicalConditions.h"
#include "data/UserQuestionnaire.h"
#include "data/UserWatchSettings.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "devices/registry/PairDeviceModel.h"
#include "devices/telehealth/PartnerSettings.h"
#include "network/ProfileRequestType.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Image.h"
#include "region/RegionSettings.h"
#include "sync/CloudDataManager.h"
#include "tests/CloudSyncTestSupport.h"
#include "ui/LastSyncTimestamp.h"
#include "user/UserProfileManager.h"
#include "user/UserProfileWebForm.h"
#include "vitals/bloodpressure/UserTimePref.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::UserProfile;
using vantaline::UserProfileManager;
using vantaline::UserProfileWebForm;

// Helpers shared by the tests below. They work on the app's default database and its shared
// objects, so what one helper changes, such as the selected country, stays in force for the rest
// of the test until something sets it again. The void helpers use ASSERT, which on failure leaves
// only the helper and not the test that called it.
class UserProfileTest : public CloudSyncTest {
 protected:
  // Answers a detached copy, so a test can change fields freely and nothing reaches the database
  // until it calls storeRecord. An unopened database and an absent record both answer nullopt,
  // which is why callers check the result before using it.
  static std::optional<UserProfile> stored(const std::string& email) {
    auto database = platform::db::Database::open();
    if (!database)
      return std::nullopt;
    (*database)->refresh();
    auto found = (*database)->object<UserProfile>(Value(email));
    if (!found)
      return std::nullopt;
    return UserProfile(found->detachedCopy());
  }
  // A country outside North America selected ("DE", which the country list does not hold).
  void selectEurope() {
    // The selected country lives in the shared region settings, so a test that needs North
    // American rules afterwards has to select such a country again.
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("DE"));
    ASSERT_FALSE(UserProfileManager::isNorthAmericaCountry(std::string("DE")));
  }
  // The consent platform holds the current user's consents.
  void turnConsentPlatformOn() {
    // The consent platform is switched on in three places: the region configuration, a user
    // default and the profile's own flag. The configuration is written before loadRegionSettings
    // reads it, and the closing assertion confirms that the three together count as active. A
    // stored profile for kEmail must already exist.
    write("NADefaultConfiguration.json",
          R"({"IS_ONETRUST_ENABLED": true,
              "API_CONFIGURATION": {"PROD": {"BASE_URL": "https://api.unused.example"}},
              "ANALYTICS_CONFIGURATION": {"IOS": {"PROD": {"KEY": "analytics-key"}}}})");
    vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
    platform::UserDefaults::standard()->setBool(true, "onetrustenabled");
    auto profile = stored(kEmail);
    ASSERT_TRUE(profile);
    profile->setOneTrustUser(true);
    storeRecord(*profile);
    ASSERT_TRUE(UserProfileWebForm::isConsentPlatformActive());
  }
  std::vector<Dictionary> userPosts() const {
    std::vector<Dictionary> bodies;
    for (const auto& entry : standIn_->journal())
      if (entry.method == "POST" && entry.path == "/user")
        if (auto body = platform::Json::parse(entry.body); body && body->isDictionary())
          bodies.push_back(*body->asDictionary());
    return bodies;
  }
  // For work that reports no completion to wait on. The condition never becomes true, so the
  // virtual clock runs through the whole span while each check drains the main run loop. The last
  // drain picks up work queued by the final step.
  void runMain(double seconds = 5.0) {
    vclock().runUntil(
        [&] {
          platform::RunLoop::main().runUntilIdle();
          return false;
        },
        seconds);
    platform::RunLoop::main().runUntilIdle();
  }
};

TEST_F(UserProfileTest, TheDownloadFormFillsDefaultsRegionUnitsAndTheAppCodes) {
  // Taken from the region settings instead of being written out, so the expectations further down
  // follow whatever units the region under test prescribes.
  const auto units = vantaline::RegionSettingsManager::shared().unitsConfiguration();
  // With nothing in the form the units are the fixed "cms" and "kg", the consents default to true
  // and the country stays unset. The next form shows that these defaults change once "attributes"
  // is there.
  UserProfile empty = UserProfileWebForm::profile(Dictionary{});
  EXPECT_EQ(empty.appOrigin(), "TDM");
  EXPECT_EQ(empty.app(), "TDM");
  EXPECT_EQ(empty.appRoot(), "TDM");
  EXPECT_EQ(empty.heightUnit(), "cms");
  EXPECT_EQ(empty.weightUnit(), "kg");
  EXPECT_EQ(empty.strideUnit(), "cms");
  EXPECT_EQ(empty.weightRange(), -1);
  EXPECT_TRUE(empty.cloudOpt());
  EXPECT_TRUE(empty.optInAnalytics());
  EXPECT_FALSE(empty.country());
  EXPECT_FALSE(empty.isSynced());
  // Exact equality to the millisecond works because time comes from the virtual clock, which does
  // not move between building the profile and this check.
  EXPECT_EQ(empty.createdDate(), vantaline::currentTimeMilliseconds());

  // An empty "attributes" already changes the outcome: the country becomes an empty text instead
  // of unset, and the units now come from the region. The stride has no default unit of its own
  // and takes the one for height.
  UserProfile withAttributes = UserProfileWebForm::profile(
      Dictionary{{"attributes", Dictionary{}}, {"height", Value("170")}});
  EXPECT_EQ(withAttributes.country(), std::optional<std::string>(""));
  EXPECT_EQ(withAttributes.heightUnit(), units.defaultHeightUnit);
  EXPECT_EQ(withAttributes.weightUnit(), units.defaultWeightUnit);
  EXPECT_EQ(withAttributes.strideUnit(), units.defaultHeightUnit);
  EXPECT_EQ(withAttributes.temperatureUnit(), units.defaultTemperatureUnit);

  // Types decide: a numeric height reads empty; only the text "1" makes a consent-platform user.
  UserProfile typed = UserProfileWebForm::profile(
      Dictionary{{"ageGroup", Value("40-49")},
                 {"attributes", Dictionary{{"height", Value(int64_t{170})},
                                           {"oneTrustUser", Value("true")},
                                           {"ageGroup", Value("ignored")},
                                           {"stride", Value("75")}}}});
  EXPECT_EQ(typed.height(), "");
  EXPECT_FALSE(typed.oneTrustUser());
  // The age group stands both at the top level and inside "attributes"; the top-level one wins.
  EXPECT_EQ(typed.ageGroup(), "40-49");
  EXPECT_TRUE(UserProfileWebForm::profile(
                  Dictionary{{"attributes", Dictionary{{"oneTrustUser", Value("1")}}}})
                  .oneTrustUser());
}

TEST_F(UserProfileTest, CloudOptOutsideNorthAmericaAndUnderTheConsentPlatform) {
  selectEurope();
  // Outside North America, where cloudOpt stands decides whether it counts. With "attributes"
  // present a top-level 0 is passed over and the default true remains; a 0 inside "attributes" is
  // obeyed; without "attributes" the top-level 0 is obeyed too.
  EXPECT_TRUE(UserProfileWebForm::profile(
                  Dictionary{{"cloudOpt", Value(int64_t{0})}, {"attributes", Dictionary{}}})
                  .cloudOpt());
  EXPECT_FALSE(UserProfileWebForm::profile(
                   Dictionary{{"attributes", Dictionary{{"cloudOpt", Value(int64_t{0})}}}})
                   .cloudOpt());
  EXPECT_FALSE(UserProfileWebForm::profile(Dictionary{{"cloudOpt", Value(int64_t{0})}}).cloudOpt());

  // Leaves the European selection before the consent platform is turned on, so the second half
  // tests the consent rules and not the regional ones.
  vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
  turnConsentPlatformOn();
  // Every consent field in this form differs from what the profile should end up with: a date of
  // 77, cloud storage and analytics refused, a forced policy and one policy version. If any of
  // them were read while the consent platform is active, one of the checks below would fail.
  const Dictionary consentForm{
      {"optInDate", Value(int64_t{77})},
      {"cloudOpt", Value(int64_t{0})},
      {"optInAnalytics", Value(false)},
      {"attributes",
       Dictionary{{"cloudOpt", Value(int64_t{0})},
                  {"forceAcceptTdPolicy", Value(true)},
                  {"tdPolicy", Array{Value(Dictionary{{"v3", Value(int64_t{1})}})}}}}};
  UserProfile profile = UserProfileWebForm::profile(consentForm);
  EXPECT_EQ(profile.optInDate(), 0);
  EXPECT_TRUE(profile.cloudOpt());
  EXPECT_TRUE(profile.optInAnalytics());
  EXPECT_FALSE(profile.forceAcceptPolicy());
  EXPECT_TRUE(profile.policyVersions().empty());

  // The upload follows the same rule in the other direction: consents held by the platform are
  // left out of the form. The flag goes up as the text "1", the form that the download recognises
  // as a consent-platform user.
  auto form = UserProfileWebForm::uploadDictionary(kEmail);
  ASSERT_TRUE(form);
  EXPECT_FALSE(form->contains("cloudOpt"));
  EXPECT_FALSE(form->contains("tdPolicy"));
  EXPECT_EQ((*form)["oneTrustUser"], Value("1"));
}

TEST_F(UserProfileTest, PushTokensOfThisAppAndPlatformOnlyAndTheStoredAgeGroupSurvives) {
  auto token = [](const char* app, const char* device, const char* value) {
    return Value(
        Dictionary{{"app", Value(app)}, {"device", Value(device)}, {"token", Value(value)}});
  };
  struct Case {
    const char* name;
    Array tokens;
    std::string expected;
  };
  // In the second case the "TD" token is passed over although its device matches, because its app
  // differs. Two tokens then fit, and the earlier one is taken. When none fits, the result is an
  // empty text, not an error.
  const Case cases[] = {
      {"another device only", {token("TDM", "android", "a")}, ""},
      {"two of this platform",
       {token("TD", "iOS", "x"), token("TDM", "iOS", "first"), token("TDM", "iOS", "second")},
       "first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UserProfileWebForm::profile(Dictionary{{"pushToken", Value(c.tokens)}}).pushToken(),
              c.expected);
  }

  auto profile = stored(kEmail);
  ASSERT_TRUE(profile);
  profile->setAgeGroup("30-39");
  storeRecord(*profile);
  // This form names the user but carries no age group. The value is then taken from the stored
  // profile with the same address, so a download lacking the field does not wipe what the phone
  // knows.
  UserProfile downloaded = UserProfileWebForm::profile(
      Dictionary{{"emailAddress", Value(kEmail)}, {"attributes", Dictionary{}}});
  EXPECT_EQ(downloaded.ageGroup(), "30-39");
}

TEST_F(UserProfileTest, DeviceFormatsInTenthsWithTheUnitCodes) {
  // A nullopt in heightData or weightData means that no device format may be produced. The unit
  // codes of such rows are never compared, so their 0 is only a filler.
  struct Case {
    const char* name;
    std::string height, heightUnit, weight, weightUnit;
    std::optional<std::string> heightData, weightData;
    int64_t heightCode, weightCode;
  };
  // The data is the value in tenths, cut off and not rounded: "170.56" gives 1705, which with
  // exponent -1 reads 170.5, where rounding would give 1706. A height of "0" is still a number and
  // is formatted. "nan", "1e400" (beyond the range of a double), an empty text and "abc" give no
  // format at all.
  const Case cases[] = {
      {"centimetres and pounds", "170.56", "cms", "70.55", "lbs", "1705", "705", 0x1002, 0x2010},
      {"feet and kilograms", "0", "feet", "70.55", "kg", "0", "705", 0x1040, 0x2003},
      {"not a number", "nan", "cms", "1e400", "st", std::nullopt, std::nullopt, 0, 0},
      {"empty", "", "cms", "abc", "kg", std::nullopt, std::nullopt, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserProfile profile;
    profile.setHeight(c.height);
    profile.setHeightUnit(c.heightUnit);
    profile.setWeight(c.weight);
    profile.setWeightUnit(c.weightUnit);
    auto height = profile.heightDataFormat();
    auto weight = profile.weightDataFormat();
    // Presence is asserted before the contents, since the blocks below dereference the expected
    // values and may do so only when both sides agree that there is a format.
    ASSERT_EQ(height.has_value(), c.heightData.has_value());
    ASSERT_EQ(weight.has_value(), c.weightData.has_value());
    if (height) {
      EXPECT_EQ(height->data, *c.heightData);
      EXPECT_EQ(height->exponent, -1);
      EXPECT_EQ(height->unit, c.heightCode);
    }
    if (weight) {
      EXPECT_EQ(weight->data, *c.weightData);
      EXPECT_EQ(weight->unit, c.weightCode);
    }
  }
  // The lookup is sensitive to case: "LBS" is not taken for "lbs" and gets 3 instead of 0.
  EXPECT_EQ(vantaline::weightUnitIndex("lbs"), 0);
  EXPECT_EQ(vantaline::weightUnitIndex("st"), 2);
  EXPECT_EQ(vantaline::weightUnitIndex("LBS"), 3);
}

TEST_F(UserProfileTest, TheMeasurementDayStartsAtTheMorningStart) {
  const platform::Calendar calendar = platform::Calendar::current();
  // Counts the day offset from the virtual wall time at the moment of the call. The test only
  // moves the clock from 02:00 to 06:00 of one day, so offset 0 means the same date throughout.
  auto at = [&](int hour, int minute, int second, int dayOffset) {
    platform::Date day = *calendar.dateByAdding(platform::Calendar::Component::day, dayOffset,
                                                platform::Clock::now());
    return *calendar.dateBySettingHour(hour, minute, second, day);
  };
  // No time preferences: the calendar day.
  vclock().setWallTime(at(2, 0, 0, 0));
  auto [dayStart, dayEnd] = UserProfileManager::currentDayBounds();
  EXPECT_EQ(dayStart, at(0, 0, 0, 0));
  EXPECT_EQ(dayEnd, at(23, 59, 59, 0));

  // From here the user has a morning start of 05:30, stored under the current user's address,
  // which is where currentDayBounds has to find it. The clock still stands at 02:00.
  vantaline::UserTimePref times;
  times.setMorningStartHours(5);
  times.setMorningStartMinutes(30);
  ASSERT_TRUE(times.save(UserProfileManager::currentUserEmail()));
  // 02:00 lies before 05:30, so the measurement day is still the one that began yesterday at
  // 05:30:00 and ends today at 05:29:59. A reading taken at night thus belongs to the previous
  // day.
  auto [start, end] = UserProfileManager::currentDayBounds();
  EXPECT_EQ(start, at(5, 30, 0, -1));
  EXPECT_EQ(end, at(5, 29, 59, 0));
  // At 06:00 the morning start has passed and the day runs from today 05:30:00 to tomorrow
  // 05:29:59. The end is one second before the next start, so in whole seconds consecutive days
  // neither overlap nor leave a gap.
  vclock().setWallTime(at(6, 0, 0, 0));
  auto [laterStart, laterEnd] = UserProfileManager::currentDayBounds();
  EXPECT_EQ(laterStart, at(5, 30, 0, 0));
  EXPECT_EQ(laterEnd, at(5, 29, 59, 1));
}

// The age counts the whole years of the user's local calendar: one less on the day before the
// birthday than on it, wherever the phone is, also for a day whose midnight the clocks skipped
// there (Brazil moved its clocks forward at midnight on 21 October 1990).
TEST_F(UserProfileTest, TheAgeCountsWholeYearsOfTheLocalDay) {
  struct AgeCase {
    const char* zone;
    const char* dateOfBirth;
    int year, month, day, hour;  // the wall time in that zone
    std::optional<int64_t> age;
  };
  // The pairs sit on either side of a birthday: born on 2 May 1980, the user is 42 at 23:00 on 1
  // May 2023 and 43 one hour later. The last two rows give no age, as neither an empty text nor a
  // date with dashes is in the eight-digit form.
  const std::vector<AgeCase> cases{
      {"America/New_York", "19800502", 2023, 5, 1, 23, 42},
      {"America/New_York", "19800502", 2023, 5, 2, 0, 43},
      // 22:00 on 1 May in New York is already 2 May in UTC; 05:00 on 2 May in Tokyo is still
      // 1 May there.
      {"America/New_York", "19800502", 2023, 5, 1, 22, 42},
      {"Asia/Tokyo", "19800502", 2023, 5, 2, 5, 43},
      {"America/Sao_Paulo", "19901021", 2023, 10, 20, 12, 32},
      {"America/Sao_Paulo", "19901021", 2023, 10, 21, 12, 33},
      {"America/Sao_Paulo", "19901021", 2023, 11, 12, 9, 33},
      // Outside leap years the calendar counts 28 February as the anniversary of 29 February.
      {"Europe/Berlin", "19920229", 2023, 2, 27, 23, 30},
      {"Europe/Berlin", "19920229", 2023, 2, 28, 0, 31},
      {"Europe/Berlin", "19920229", 2024, 2, 29, 0, 32},
      {"Europe/Berlin", "", 2023, 3, 1, 12, std::nullopt},
      {"Europe/Berlin", "1992-02-29", 2023, 3, 1, 12, std::nullopt},
  };
  // The default time zone is shared by the whole process. A destructor puts it back even when an
  // ASSERT leaves the test early; otherwise later tests would run in the zone of the last case.
  struct ZoneReset {
    ~ZoneReset() { platform::TimeZone::setDefault(std::nullopt); }
  } reset;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.dateOfBirth);
    auto zone = platform::TimeZone::create(c.zone);
    ASSERT_TRUE(zone);
    // Set before the age is computed, because userAge takes no zone and relies on the default one.
    // The wall time below is converted with a calendar built for the same zone, so that the hour
    // in the table is the hour on the user's phone.
    platform::TimeZone::setDefault(*zone);
    platform::DateComponents wall;
    wall.year = c.year;
    wall.month = c.month;
    wall.day = c.day;
    wall.hour = c.hour;
    auto now = platform::Calendar(*zone, platform::Locale("en_US_POSIX")).date(wall);
    ASSERT_TRUE(now);
    vclock().setWallTime(*now);
    // The date of birth goes through the stored profile, since userAge takes no argument and reads
    // the current user's record.
    auto profile = stored(kEmail);
    ASSERT_TRUE(profile);
    profile->setDateOfBirth(c.dateOfBirth);
    storeRecord(*profile);
    EXPECT_EQ(UserProfileManager::userAge(), c.age);
  }
}

TEST_F(UserProfileTest, ADownloadIsStoredUnderTheLowerCasedAddressWithItsSections) {
  const std::string email = "ada@example.com";
  vantaline::UserWatchSettings watch;
  watch.setEmailAddress(email);
  watch.setNotifications(Dictionary{{"mail", Value(int64_t{1})}});
  // The record counts as already uploaded, so the download may replace it. Its "mail" switch is
  // the local value that has to survive.
  watch.setIsSynced(true);
  storeRecord(watch);
  UserProfileManager::setCurrentUserEmail(email);
  // Starts from a linked partner account, so the unlinking in the download shows up as a change.
  // The stored flag is the text "1" while the download sends a boolean false; both forms must be
  // understood.
  vantaline::PartnerSettings partner(
      Dictionary{{"emailAddress", Value(email)}, {"zlt", Dictionary{{"linked", Value("1")}}}});
  storeRecord(partner);
  ASSERT_TRUE(vantaline::ZLTManager::isLinked());
  // The address arrives in mixed case while the records above are stored in lower case. Only if it
  // is lower-cased first do the sections meet the existing records instead of creating a second
  // set.
  const Dictionary download{
      {"emailAddress", Value("Ada@Example.com")},
      {"attributes",
       Dictionary{
           {"name", Value("Ada")},
           {"country", Value("US")},
           {"goals",
            Dictionary{{"steps", Value("8000")}, {"sys", Value("120")}, {"dia", Value("80")}}},
           {"watchSettings", Dictionary{{"distanceUnit", Value(int64_t{2})},
                                        {"notification", Dictionary{{"sms", Value(int64_t{1})}}}}},
           {"partnerSettings", Dictionary{{"zlt", Dictionary{{"linked", Value(false)}}}}},
           {"questionnaire", Dictionary{{"ethnicity", Value("2")}}}}}};

  auto profile = UserProfileManager::saveDownloadedProfile(download);
  ASSERT_TRUE(profile);
  EXPECT_EQ(UserProfileManager::currentUserEmail(), email);
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  auto storedProfile = UserProfile::fetch(email);
  ASSERT_TRUE(storedProfile);
  EXPECT_EQ(storedProfile->name(), "Ada");
  EXPECT_TRUE(storedProfile->isSynced());
  auto goals = vantaline::UserGoals::fetch(email, **database);
  ASSERT_TRUE(goals);
  EXPECT_EQ(goals->steps(), 8000);
  EXPECT_TRUE(goals->isSynced());
  auto storedWatch = vantaline::UserWatchSettings::find(email);
  ASSERT_TRUE(storedWatch);
  EXPECT_EQ(storedWatch->distanceUnit(), 2);
  // The phone's notification switches stay; the downloaded ones are kept aside.
  EXPECT_EQ(storedWatch->notificationValues(),
            (Dictionary{{"mail", Value(int64_t{1})}, {"deviceNotifications", Value(int64_t{1})}}));
  // The downloaded switches end up under this user default. In the watch record only
  // "deviceNotifications" was added next to the phone's own "mail", and "sms" did not get in.
  EXPECT_EQ(platform::UserDefaults::standard()->objectForKey("existingNotificationSettings"),
            Value(Dictionary{{"sms", Value(int64_t{1})}}));
  EXPECT_FALSE(vantaline::ZLTManager::isLinked());
  auto questionnaire = vantaline::UserQuestionnaire::latest();
  // Two checks in one: the outer value says that the lookup worked, the inner one that it found a
  // questionnaire.
  ASSERT_TRUE(questionnaire && *questionnaire);
  // The questionnaire is stored as the questionnaire screens store theirs: the one of the
  // database, without an address.
  EXPECT_EQ((*questionnaire)->emailAddress(), "");
  EXPECT_EQ((*database)->objects<vantaline::UserQuestionnaire>().count(), 1u);
  EXPECT_EQ((*questionnaire)->ethnicity(), "2");
  // Looks for a record under the address exactly as it was sent, to show that no second profile
  // was created beside the lower-cased one.
  EXPECT_FALSE((*database)->object<UserProfile>(Value("Ada@Example.com")));

  // Without "attributes" the profile is stored and nothing is answered.
  EXPECT_FALSE(
      UserProfileManager::saveDownloadedProfile(Dictionary{{"emailAddress", Value(email)}}));
  EXPECT_TRUE(UserProfile::fetch(email));
  // Without a text address nothing is stored.
  EXPECT_FALSE(UserProfileManager::saveDownloadedProfile(
      Dictionary{{"emailAddress", Value(int64_t{5})}, {"attributes", Dictionary{}}}));
}

// The app settings of a download replace the stored ones, unless a local change still waits for
// upload: that one stays, to go up with the next upload.
TEST_F(UserProfileTest, DownloadedAppSettingsNeverReplaceAChangeWaitingForUpload) {
  const std::string email = "grace@example.com";
  UserProfileManager::setCurrentUserEmail(email);
  // The result is the profile and says nothing about single sections: a download whose app
  // settings are not applied still succeeds, so the tests have to read the settings back.
  auto download = [&](int64_t notification) {
    return UserProfileManager::saveDownloadedProfile(Dictionary{
        {"emailAddress", Value(email)},
        {"attributes",
         Dictionary{
             {"appSettings", Dictionary{{"notification", Value(notification)},
                                        {"tracking", Dictionary{{"bp", Value(int64_t{0})}}}}}}}});
  };
  ASSERT_TRUE(download(0));
  // This local variable hides the fixture's stored() helper for the rest of the test.
  auto stored = vantaline::UserAppSettings::find(email);
  ASSERT_TRUE(stored);
  EXPECT_FALSE(stored->notification());
  EXPECT_TRUE(stored->isSynced());
  ASSERT_EQ(stored->tracking().size(), 1u);
  EXPECT_FALSE(stored->tracking()[0].value());

  // Synced: the next download replaces it.
  ASSERT_TRUE(download(1));
  EXPECT_TRUE(vantaline::UserAppSettings::find(email)->notification());

  // Changed here and not uploaded yet: the download leaves it.
  vantaline::UserAppSettings changed(vantaline::UserAppSettings::find(email)->detachedCopy());
  // The stored value becomes false while the next download sends 1, so the two outcomes can be
  // told apart. Clearing the synced mark is what protects the record; a changed value with the
  // mark still set would be replaced.
  changed.setNotification(false);
  changed.setIsSynced(false);
  storeRecord(changed);
  ASSERT_TRUE(download(1));
  auto kept = vantaline::UserAppSettings::find(email);
  ASSERT_TRUE(kept);
  EXPECT_FALSE(kept->notification());
  EXPECT_FALSE(kept->isSynced());
}

// The watch settings of a download replace a synced record (keeping the phone's notification
// switches), never a local change still waiting for upload.
TEST_F(UserProfileTest, DownloadedWatchSettingsNeverReplaceAChangeWaitingForUpload) {
  const std::string email = "grace@example.com";
  UserProfileManager::setCurrentUserEmail(email);
  // Marked as synced so the first download may replace it. The one switch set here lets the test
  // see that the other fields are replaced while the notification switches are kept.
  vantaline::UserWatchSettings synced;
  synced.setEmailAddress(email);
  synced.setIsSynced(true);
  synced.setNotifications(Dictionary{{"com.google.Gmail", Value(int64_t{0})}});
  storeRecord(synced);
  auto download = [&](const char* sleepStart) {
    return UserProfileManager::saveDownloadedProfile(Dictionary{
        {"emailAddress", Value(email)},
        {"attributes",
         Dictionary{{"watchSettings",
                     Dictionary{{"sleepStartTime", Value(sleepStart)},
                                {"notification", Dictionary{{"sms", Value(int64_t{1})}}}}}}}});
  };
  ASSERT_TRUE(download("22"));
  auto stored = vantaline::UserWatchSettings::find(email);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->sleepStartTime(), 22);
  EXPECT_TRUE(stored->isSynced());
  // The phone's switch keeps its 0, "deviceNotifications" is added, and the downloaded "sms" does
  // not appear in the record.
  EXPECT_EQ(stored->notificationValues(), (Dictionary{{"com.google.Gmail", Value(int64_t{0})},
                                                      {"deviceNotifications", Value(int64_t{1})}}));

  vantaline::UserWatchSettings changed(stored->detachedCopy());
  // 20 differs from both the 22 downloaded before and the 23 that follows, so the final check
  // shows which of the three values was kept.
  changed.setSleepStartTime(20);
  changed.setIsSynced(false);
  storeRecord(changed);
  ASSERT_TRUE(download("23"));
  auto kept = vantaline::UserWatchSettings::find(email);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->sleepStartTime(), 20);
  EXPECT_FALSE(kept->isSynced());
}

// The goals of a download (such as the profile fetched at start) replace synced goals, never a
// local change still waiting for upload: that one goes up with the next profile upload.
TEST_F(UserProfileTest, DownloadedGoalsNeverReplaceAChangeWaitingForUpload) {
  const std::string email = "grace@example.com";
  UserProfileManager::setCurrentUserEmail(email);
  auto download = [&](const char* steps) {
    return UserProfileManager::saveDownloadedProfile(
        Dictionary{{"emailAddress", Value(email)},
                   {"attributes", Dictionary{{"goals", Dictionary{{"steps", Value(steps)}}}}}});
  };
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  // Refreshes before each fetch, because the downloads write through the manager and this handle
  // might otherwise still show the state from before.
  auto goals = [&] {
    (*database)->refresh();
    return vantaline::UserGoals::fetch(email, **database);
  };
  ASSERT_TRUE(download("8000"));
  ASSERT_TRUE(goals());
  EXPECT_EQ(goals()->steps(), 8000);
  EXPECT_TRUE(goals()->isSynced());
  // The first download left its goals marked as synced, and that is what allows this one to
  // replace 8000 with 8500.
  ASSERT_TRUE(download("8500"));
  EXPECT_EQ(goals()->steps(), 8500);

  // Changed here, not uploaded yet: the next download leaves it.
  vantaline::UserGoals changed(goals()->detachedCopy());
  changed.setSteps(12000);
  changed.setIsSynced(false);
  storeRecord(changed);
  ASSERT_TRUE(download("9000"));
  ASSERT_TRUE(goals());
  EXPECT_EQ(goals()->steps(), 12000);
  EXPECT_FALSE(goals()->isSynced());
}

// The time windows and the profile itself follow the same rule as the other sections: a download
// replaces a synced record, never a local change still waiting for upload.
TEST_F(UserProfileTest, DownloadedTimeWindowsAndProfileNeverReplaceAChangeWaitingForUpload) {
  const std::string email = "grace@example.com";
  UserProfileManager::setCurrentUserEmail(email);
  auto download = [&](const char* morningStart, const char* name) {
    return UserProfileManager::saveDownloadedProfile(Dictionary{
        {"emailAddress", Value(email)},
        {"attributes",
         Dictionary{{"name", Value(name)},
                    {"userTimePref", Dictionary{{"morningStartHours", Value(morningStart)}}}}}});
  };
  auto times = [&] { return vantaline::UserTimePref::fetch(email); };
  ASSERT_TRUE(download("5", "Grace"));
  ASSERT_TRUE(times());
  EXPECT_EQ(times()->morningStartHours(), 5);
  EXPECT_TRUE(times()->isSynced());
  ASSERT_TRUE(download("6", "Grace"));
  EXPECT_EQ(times()->morningStartHours(), 6);

  // Changed here, not uploaded yet: the next download leaves both.
  vantaline::UserTimePref changed(times()->detachedCopy());
  changed.setMorningStartHours(8);
  // Unlike the other records, the mark is not cleared by hand here: save() itself leaves the time
  // windows unsynced, as the check after the next download confirms.
  ASSERT_TRUE(changed.save(email));
  auto profile = stored(email);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->name(), "Grace");
  profile->setName("Gracie");
  profile->setIsSynced(false);
  storeRecord(*profile);
  EXPECT_TRUE(UserProfileManager::hasUnsyncedUserData());

  // The answer is the profile as it now stands in the database, not the one that was sent. The
  // local name "Gracie" therefore comes back although the download said "Grace".
  auto answered = download("7", "Grace");
  ASSERT_TRUE(answered);
  EXPECT_EQ(answered->name(), "Gracie");
  EXPECT_EQ(times()->morningStartHours(), 8);
  EXPECT_FALSE(times()->isSynced());
  EXPECT_EQ(stored(email)->name(), "Gracie");
  EXPECT_FALSE(stored(email)->isSynced());

  // Once uploaded (the marks of a successful answer), the next download replaces them again.
  UserProfileManager::markUserRecordsSynced(UserProfileManager::profileSyncSnapshot());
  // The snapshot was taken directly before marking, so nothing could have changed in between and
  // every pending record counts as uploaded. That lifts the protection, and the next download may
  // replace 8 with 7.
  EXPECT_TRUE(times()->isSynced());
  EXPECT_FALSE(UserProfileManager::hasUnsyncedUserData());
  ASSERT_TRUE(download("7", "Grace"));
  EXPECT_EQ(times()->morningStartHours(), 7);
  EXPECT_EQ(stored(email)->name(), "Grace");
}

TEST_F(UserProfileTest, ThePictureIsStoredAsProfilePicOrNothingChanges) {
  platform::graphics::Image image(4, 4);
  image.setPixel(1, 1, platform::graphics::Pixel{255, 0, 0, 255});
  auto png = image.pngData();
  ASSERT_TRUE(png);
  standIn().setPicture("/pictures/pat.png", std::string(png->begin(), png->end()));
  const auto file = platform::Sandbox::documents() / "ProfilePic.png";

  UserProfileManager::downloadProfilePicture("not an address");
  UserProfileManager::downloadProfilePicture(standIn().pictureURL("/pictures/missing.png"));
  runMain();
  EXPECT_FALSE(platform::files::exists(file));
  EXPECT_EQ(stored(kEmail)->profilePicture(), "");

  UserProfileManager::downloadProfilePicture(standIn().pictureURL("/pictures/pat.png"));
  runMain();
  EXPECT_TRUE(platform::files::exists(file));
  // The profile holds only the file name; the documents directory has to be put in front of it to
  // reach the picture.
  EXPECT_EQ(stored(kEmail)->profilePicture(), "ProfilePic.png");
}

TEST_F(UserProfileTest, TheUploadMarksOnlyRecordsUnchangedSinceItsBodyWasBuilt) {
  // No profile: no request.
  UserProfileManager::setCurrentUserEmail("nobody@example.org");
  Completions none;
  // With no profile to send, the completion has run by the time uploadProfile returns, so the
  // answer can be read without moving the clock.
  UserProfileManager::uploadProfile(none.completion());
  EXPECT_EQ(none.last(), (Dictionary{{"success", false}}));
  UserProfileManager::setCurrentUserEmail(kEmail);

  // The profile alone: its form plus the app code, the phone's locale and cloud storage on.
  Completions first;
  UserProfileManager::uploadProfile(first.completion());
  ASSERT_TRUE(vclock().runUntil([&] { return first.count() > 0; }, 60.0));
  // The full synchronisation that follows uploads the profile saved with cloud storage on.
  ASSERT_GE(userPosts().size(), 1u);
  Dictionary body = userPosts().front();
  // This form is built after the upload, when the stored profile may already differ from the one
  // sent, for instance in its cloud storage setting. For that reason only the keys are compared,
  // and the values that matter are checked one by one below.
  Dictionary expected = *UserProfileWebForm::uploadDictionary(kEmail);
  for (const auto& [key, value] : expected)
    EXPECT_TRUE(body.contains(key)) << key;
  EXPECT_EQ(body["app"], Value("TDM"));
  EXPECT_TRUE(body["phoneLocale"].isString());
  EXPECT_EQ(body["cloudOpt"], Value(true));
  // No goals are stored at this point, and a section without a record is left out instead of being
  // sent empty.
  EXPECT_FALSE(body.contains("goals"));
  EXPECT_TRUE(stored(kEmail)->cloudOpt());
  // The upload times stay where the last upload left them (none here), so the readings kept on
  // the phone alone until now still go up.
  EXPECT_EQ(vantaline::lastSyncTimestamp(vantaline::VitalDataCategory::bloodPressure), 1);

  // A refusal marks nothing.
  vantaline::UserGoals goals;
  goals.setSteps(5000);
  goals.setEmailAddress(kEmail);
  storeRecord(goals);
  // The refused upload still calls its completion, so the wait ends normally. What counts is that
  // the goals and the profile keep waiting for a later upload.
  standIn().addFault("/user", sim::WebServiceStandIn::Fault::withErrorCode("E1"));
  Completions refused;
  UserProfileManager::uploadProfile(refused.completion());
  ASSERT_TRUE(vclock().runUntil([&] { return refused.count() > 0; }, 60.0));
  EXPECT_TRUE(UserProfileManager::hasUnsyncedUserData());

  // Goals edited while the request is held stay unsynced; the profile is marked.
  standIn().addFault("/user", sim::WebServiceStandIn::Fault::held().onlyFor("POST"));
  Completions held;
  UserProfileManager::uploadProfile(held.completion());
  // The cloud's copy is taken first; then the upload is held.
  ASSERT_TRUE(vclock().runUntil([&] { return standIn().heldCount() > 0; }, 60.0));
  // Makes sure the request has really arrived and is being held before the goals change. Its body
  // is fixed by then and carries 5000 steps; an edit made earlier could have slipped into it.
  standIn().waitForHeld(1);
  // Writes 9000 steps while the body with 5000 is under way. Marking the goals as synced on the
  // strength of that body would lose the edit, because no later upload would pick it up.
  vantaline::UserGoals edited(goals.detachedCopy());
  edited.setSteps(9000);
  storeRecord(edited);
  standIn().releaseHeld();
  ASSERT_TRUE(vclock().runUntil([&] { return held.count() > 0; }, 60.0));
  EXPECT_EQ(held.last()["success"], Value(true));
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  (*database)->refresh();
  auto storedGoals = vantaline::UserGoals::fetch(kEmail, **database);
  ASSERT_TRUE(storedGoals);
  EXPECT_EQ(storedGoals->steps(), 9000);
  // The held body carried the old goals; the edit is synced only by an upload that carried it.
  bool editSent = false;
  // Further uploads may have followed before the completion ran, so all bodies are searched. The
  // steps travel as text, hence the comparison with "9000" and not with a number.
  for (const auto& sent : userPosts())
    editSent = editSent || sent["goals"]["steps"] == Value("9000");
  // Reads as an implication: if the goals are marked as synced, some body must have carried the
  // edit. Both orders of events pass, but a mark without a matching upload does not.
  EXPECT_TRUE(!storedGoals->isSynced() || editSent);

  // The marks themselves: a record changed after the snapshot stays unsynced, the others are
  // marked.
  vantaline::ProfileSyncSnapshot snapshot = UserProfileManager::profileSyncSnapshot();
  vantaline::UserGoals again(storedGoals->detachedCopy());
  // The snapshot still holds the goals with 9000 steps, so this change makes the stored record
  // differ from it. The profile is left alone and must be marked.
  again.setSteps(10000);
  again.setIsSynced(false);
  storeRecord(again);
  auto profile = stored(kEmail);
  ASSERT_TRUE(profile);
  UserProfileManager::markUserRecordsSynced(snapshot);
  (*database)->refresh();
  EXPECT_FALSE(vantaline::UserGoals::fetch(kEmail, **database)->isSynced());
  EXPECT_EQ(stored(kEmail)->isSynced(), true);
  // One pending record is enough: the profile has just been marked, yet the goals still make the
  // answer true.
  EXPECT_TRUE(UserProfileManager::hasUnsyncedUserData());
}

TEST_F(UserProfileTest, TheSignInsInitialDetailsStoreTheProfileAndTheListedDevices) {
  standIn().storeRecords(kEmail, "/user-device",
                         {Dictionary{{"deviceLocalName", Value("nodarvix_00000200aa")},
                                     {"uuid", Value("U1")},
                                     {"isActive", Value(int64_t{1})},
                                     {"app", Value("TDM")}},
                          Dictionary{{"deviceLocalName", Value("nodarvix_00010110bb")},
                                     {"uuid", Value("U2")},
                                     {"isActive", Value(int64_t{1})},
                                     {"app", Value("TDM")}}});
  standIn().updateProfile(kEmail, Dictionary{{"country", Value("US")}, {"name", Value("Pat")}});
  // The catalogue knows both models.
  vantaline::ConnectedDeviceManager::PairDeviceModelList catalogue;
  // The two models are entered under groups 0 and 1 with the included groups 512 and 272. In
  // hexadecimal these are 0200 and 0110, the digits that follow 0000 and 0001 in the device names
  // above, so a changed name needs a matching entry here.
  for (auto [group, included] : {std::pair{"0", "512"}, std::pair{"1", "272"}}) {
    auto model = std::make_shared<vantaline::PairDeviceModel>();
    model->deviceGroupIDKey = group;
    model->deviceGroupIncludedGroupIDKey = included;
    catalogue.push_back(model);
  }
  vantaline::ConnectedDeviceManager::shared().setDeviceConfigList(catalogue);
  // A phone without a profile of the user.
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  // Removes the profile so that the sign-in has to create it; with one left in place the checks
  // below could pass on old data.
  ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("UserProfile"); }));
  ASSERT_FALSE(UserProfile::fetch(kEmail));

  Completions answered;
  // The request and the handling of its answer are separate steps, chained here by hand. The test
  // waits for the completion of the second, as only then are the profile and the devices stored.
  vantaline::CloudDataManager::performProfileRequest(
      vantaline::ProfileRequestType(vantaline::ProfileRequestType::Case::getUserInitialDetails),
      [&](const Dictionary& answer) {
        vantaline::CloudDataManager::handleInitialDetailsResponse(answer, answered.completion());
      });
  ASSERT_TRUE(vclock().runUntil([&] { return answered.count() > 0; }, 60.0));
  auto profile = UserProfile::fetch(kEmail);
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->name(), "Pat");
  EXPECT_TRUE(profile->isSynced());
  (*database)->refresh();
  for (const char* name : {"nodarvix_00000200aa", "nodarvix_00010110bb"}) {
    // The local name is the key of a device record. Devices taken from the cloud's list are stored
    // as synced, so they do not count as local changes to upload.
    auto device = (*database)->object<vantaline::ConnectedDevice>(Value(name));
    ASSERT_TRUE(device) << name;
    EXPECT_TRUE(device->isSynced());
  }

  // The profile fetch of the start now finds a profile to refresh.
  standIn().updateProfile(kEmail, Dictionary{{"name", Value("Pat Jones")}});
  Completions fetched;
  vantaline::CloudDataManager::fetchUserProfile(fetched.completion());
  ASSERT_TRUE(vclock().runUntil([&] { return fetched.count() > 0; }, 60.0));
  EXPECT_EQ(fetched.last()["success"], Value(true));
  EXPECT_EQ(UserProfile::fetch(kEmail)->name(), "Pat Jones");
}

TEST_F(UserProfileTest, AFileThatDoesNotOpenWithItsKeyAnswersNoProfileAndStopsNothing) {
  // Kept so that the default configuration can be restored at the end of the test.
  const platform::db::Configuration original = platform::db::Configuration::defaultConfiguration();
  platform::db::Configuration encrypted = original;
  encrypted.fileURL = platform::Sandbox::documents() / "other-user.sqlite";
  encrypted.encryptionKey = platform::Data(64, 0x11);
  {
    // Creates the file with the right key and a profile inside it. The block then gives up its
    // handle before the same file is opened with another key.
    auto database = platform::db::Database::open(encrypted);
    ASSERT_TRUE(database);
    UserProfile profile;
    profile.setEmailAddress(kEmail);
    ASSERT_TRUE((*database)->write([&] { (*database)->add(profile); }));
  }
  platform::db::Configuration wrongKey = encrypted;
  wrongKey.encryptionKey = platform::Data(64, 0x22);
  // From here on, whatever opens the database without naming a configuration gets the wrong key.
  // Only EXPECT is used after this line, so a failed check cannot skip the restoring at the end.
  platform::db::Configuration::setDefaultConfiguration(wrongKey);

  EXPECT_FALSE(UserProfile::fetch(kEmail));
  EXPECT_FALSE(UserProfileManager::saveDownloadedProfile(
      Dictionary{{"emailAddress", Value(kEmail)}, {"attributes", Dictionary{}}}));
  EXPECT_FALSE(UserProfileManager::buildProfileSyncPayload());
  EXPECT_FALSE(UserProfileManager::userAge());
  // A database that cannot be read reports no pending changes, so false here does not prove that
  // everything was uploaded.
  EXPECT_FALSE(UserProfileManager::hasUnsyncedUserData());
  EXPECT_FALSE(UserProfileManager::isUSUser());
  Completions none;
  // The upload fails like one without a profile: the completion is called at once with success
  // false, so a caller is never left waiting.
  UserProfileManager::uploadProfile(none.completion());
  EXPECT_EQ(none.last(), (Dictionary{{"success", false}}));
  platform::db::Configuration::setDefaultConfiguration(original);
}

}  // namespace
}  // namespace apptest
