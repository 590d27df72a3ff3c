// What the profile manager answers about the signed-in user: accepted policies, the app that made
// the account, the listed devices and the ECG situation, how times and dates are written, the
// tagged days (with their upload to the web-service stand-in on loopback), and the profile grid's
// option tile; on the virtual clock with the app's database.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "account/ProfileOptionsCollectionViewCell.h"
#include "base/Milliseconds.h"
#include "data/EKGRecord.h"
#include "data/UserWatchSettings.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "tests/CloudSyncTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/UserDailyTags.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::TDUserType;
using vantaline::UserProfile;
using vantaline::UserProfileManager;

class UserProfileAnswersTest : public CloudSyncTest {
 protected:
  // The cloud fixture's set-up, with a country list that holds an EU country before anything
  // reads (and keeps) it.
  void SetUp() override {
    // Calls the more distant base directly, so CloudSyncTest::SetUp does not run and the steps
    // below take its place. A step added there does not reach these tests unless it is added here
    // too.
    RegionTest::SetUp();
    standIn_ = startStandIn();
    // DE is used by the tests that move the user into the EU and by the regionCode lookups, which
    // expect "EU" for it.
    writeCountries({country("US", "NA"), country("DE", "EU")});
    writeRegion(standIn_->maintenanceURL());
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("US"));
    setOptedIn(true);
    log_ = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(log_);
    tokens_ = signInWithTokens();
    setCloudUser(true);
    auto database = platform::db::Database::open();
    // A fatal failure leaves SetUp at once and GoogleTest then skips the test body, so database_
    // is not used unset.
    ASSERT_TRUE(database.has_value());
    database_ = *database;
    // Fixes the locale so that the 12-hour and month-first expectations do not depend on the
    // machine running the tests.
    platform::Locale::setCurrent(platform::Locale("en_US"));
  }
  void TearDown() override {
    // The current locale is shared by the whole process; left in place it would carry over into
    // the next test.
    platform::Locale::setCurrent(std::nullopt);
    CloudSyncTest::TearDown();
  }

  // Edits the stored profile and keeps the fields the callback does not touch, so changes from
  // several calls in one test add up. The fatal check inside leaves only this helper, and the
  // calling test goes on.
  void changeProfile(const std::function<void(UserProfile&)>& change) {
    auto profile = UserProfile::fetch(kEmail);
    ASSERT_TRUE(profile);
    UserProfile copy(profile->detachedCopy());
    change(copy);
    storeRecord(copy);
  }
  // Replaces the whole region file, so sections from an earlier call are gone afterwards and an
  // empty string takes the optional ones away. The argument is raw JSON members without outer
  // braces or a leading comma, for example "A": true, and the comma is added here only when there
  // is something to add.
  void writeRegionWith(const std::string& sections) {
    write("NADefaultConfiguration.json",
          R"({"API_CONFIGURATION": {"PROD": {"BASE_URL": "https://api.unused.example"}},
              "ANALYTICS_CONFIGURATION": {"IOS": {"PROD": {"KEY": "analytics-key"}}})" +
              (sections.empty() ? "" : ", " + sections) + "}");
    // Loads the file just written, so that the next question in the test is answered from the new
    // sections.
    vantaline::RegionSettingsManager::shared().loadRegionSettings("US");
  }
  // A device of this app: group 0 and the included group in the local name's hexadecimal.
  void storeDevice(const std::string& localName, int64_t active = 1) {
    vantaline::ConnectedDevice device;
    device.setDeviceLocalName(localName);
    // Derived from the name, so devices with different names never share a uuid.
    device.setUuid("uuid-" + localName);
    device.setIsActive(active);
    device.setApp("TDM");
    storeRecord(device);
  }
  // Gives the names in sorted order, so the expectations do not depend on the order of the fetch.
  // A fetch without a result becomes an empty list, which makes it look the same as having no
  // devices.
  std::vector<std::string> listedNames() {
    std::vector<std::string> names;
    for (const auto& device : UserProfileManager::fetchListedDevices(-1).value_or(
             std::vector<vantaline::ConnectedDevice>()))
      names.push_back(device.deviceLocalName());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The record belongs to the signed-in address, so a second call acts as a changed setting of the
  // same user and not as a second watch.
  void storeWatchSettings(bool is24Hour, int64_t dateFormat) {
    vantaline::UserWatchSettings watch;
    watch.setEmailAddress(kEmail);
    watch.setIs24Hour(is24Hour);
    watch.setDateFormat(dateFormat);
    storeRecord(watch);
  }
  std::optional<vantaline::UserDailyTags> storedDay(int64_t start) {
    // The day may have been written through another handle or thread; the refresh brings database_
    // up to date before the lookup by start date in milliseconds.
    database_->refresh();
    return database_->object<vantaline::UserDailyTags>(Value(start));
  }
};

// --- Policies and account origin

TEST_F(UserProfileAnswersTest, TheNewestPolicyVersionDecidesWhenAcceptanceIsForced) {
  // The fallback answer: policyVersionToAccept gives this stored version as long as the profile
  // does not force acceptance.
  platform::UserDefaults::standard()->setObject(Value("v3"), "policyVersion");
  for (const bool forced : {true, false}) {
    SCOPED_TRACE(forced ? "forced" : "not forced");
    changeProfile([&](UserProfile& profile) {
      // The value 1 marks an accepted version and 0 one still open. The newest must be found by
      // number, since as plain text "v10" would sort before "v2".
      profile.setPolicyVersions(Array{Value(Dictionary{{"v2", Value(int64_t{1})}}),
                                      Value(Dictionary{{"v10", Value(int64_t{0})}})});
      profile.setForceAcceptPolicy(forced);
    });
    // The version list is the same in both rounds, so the flag alone decides: without it the open
    // v10 does not count against the user.
    EXPECT_EQ(UserProfileManager::hasAcceptedLatestPolicy(), !forced);
    EXPECT_EQ(UserProfileManager::policyVersionToAccept(), forced ? "v10" : "v3");
    EXPECT_EQ(UserProfileManager::latestPolicyVersion(), "v10");
  }

  // Covers keys without a number, an entry without a key and a tie. The numbers fall from 10 to 2,
  // "v2" goes ahead of "2", and the empty entry goes ahead of "x" although "x" came first in the
  // input.
  std::vector<Dictionary> versions{Dictionary{{"x", Value(1)}}, Dictionary{{"v2", Value(1)}},
                                   Dictionary{}, Dictionary{{"2", Value(0)}},
                                   Dictionary{{"v10", Value(0)}}};
  UserProfileManager::sortPolicyVersionsNewestFirst(versions);
  std::vector<std::string> order;
  // An empty dictionary has no first entry to read, so it gets a label of its own.
  for (const auto& entry : versions)
    order.push_back(entry.empty() ? "(none)" : entry.begin()->first);
  EXPECT_EQ(order, (std::vector<std::string>{"v10", "v2", "2", "(none)", "x"}));
}

// The first half changes only the study list of a "CC" profile: an empty list counts as accepted,
// "survey" alone does not, and "survey" with "pilot" does again. The second half changes only a
// stored switch.
TEST_F(UserProfileAnswersTest, StudyPoliciesAndTheConsentPlatformDecideTheCurrentPolicies) {
  changeProfile([](UserProfile& profile) {
    profile.setAppRoot("CC");
    profile.setStudyPolicies({});
  });
  EXPECT_TRUE(UserProfileManager::hasAcceptedCurrentPolicies());
  changeProfile([](UserProfile& profile) { profile.setStudyPolicies({"survey"}); });
  EXPECT_FALSE(UserProfileManager::hasAcceptedCurrentPolicies());
  changeProfile([](UserProfile& profile) { profile.setStudyPolicies({"survey", "pilot"}); });
  EXPECT_TRUE(UserProfileManager::hasAcceptedCurrentPolicies());

  // A consent user whose "onetrustenabled" is off is judged by the profile's own lists; with it
  // on, by the consent platform, which holds no accepted consent here.
  writeRegionWith(R"("IS_ONETRUST_ENABLED": true)");
  // Version v1 is accepted and acceptance is forced, so the profile's own lists answer yes. A no
  // further down can therefore come only from asking the consent platform.
  changeProfile([](UserProfile& profile) {
    profile.setOneTrustUser(true);
    profile.setPolicyVersions(Array{Value(Dictionary{{"v1", Value(int64_t{1})}})});
    profile.setForceAcceptPolicy(true);
  });
  platform::UserDefaults::standard()->setBool(false, "onetrustenabled");
  EXPECT_TRUE(UserProfileManager::hasAcceptedLatestPolicy());
  EXPECT_TRUE(UserProfileManager::hasAcceptedCurrentPolicies());
  platform::UserDefaults::standard()->setBool(true, "onetrustenabled");
  EXPECT_FALSE(UserProfileManager::hasAcceptedLatestPolicy());
  EXPECT_FALSE(UserProfileManager::hasAcceptedCurrentPolicies());
}

// Each row gives the three answers for one app root. "xtdmx" shows that a match inside the text is
// enough, while "TD" is too short to match. The empty root counts as another app's but not as
// external, so the last two answers are not the same question.
TEST_F(UserProfileAnswersTest, TheAppRootTellsWhoMadeTheAccount) {
  struct Case {
    const char* appRoot;
    bool tdm, other, external;
  };
  for (const Case& c : {Case{"xtdmx", true, false, false}, Case{"ZQ", false, true, true},
                        Case{"TD", false, true, true}, Case{"", false, true, false}}) {
    SCOPED_TRACE(c.appRoot);
    changeProfile([&](UserProfile& profile) { profile.setAppRoot(c.appRoot); });
    EXPECT_EQ(UserProfileManager::isTDMAppRootAccount(), c.tdm);
    EXPECT_EQ(UserProfileManager::isOtherAppRootAccount(), c.other);
    EXPECT_EQ(UserProfileManager::isExternalAppRootUser(), c.external);
  }
  EXPECT_TRUE(UserProfileManager::isProfileCountry("us"));
  EXPECT_FALSE(UserProfileManager::isProfileCountry("de"));
  // Looked up in the country list written by SetUp, with exact case: "DE" is found and "de" is
  // not. The profile's country above is matched with a lower-case "us".
  EXPECT_EQ(UserProfileManager::regionCode("DE"), std::optional<std::string>("EU"));
  EXPECT_FALSE(UserProfileManager::regionCode("de"));
  EXPECT_TRUE(UserProfileManager::isArabicLanguage("ar"));
  EXPECT_FALSE(UserProfileManager::isArabicLanguage("AR"));
}

// --- Devices and the ECG situation

// Without the region's ECG feature the combined monitor under "337" is not listed, under "593" it
// is; with the feature both are.
TEST_F(UserProfileAnswersTest, TheListedDevicesLeaveOutTheCombinedMonitorWithoutECG) {
  // The last four hexadecimal digits hold the included group: 0x0151 is 1 * 256 + 81 = 337, and
  // 0x0251 is 2 * 256 + 81 = 593.
  storeDevice("bpm_00000151_a");  // 337
  storeDevice("bpm_00000251_b");  // 593
  // Both devices stay stored while the region file changes, so the monitor is filtered out on
  // reading and comes back once the feature is on.
  writeRegionWith(R"("DEVICES_CONFIGURATION": {"EKG_AVAILABILITY": false})");
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"bpm_00000251_b"}));
  writeRegionWith(R"("DEVICES_CONFIGURATION": {"EKG_AVAILABILITY": true})");
  EXPECT_EQ(listedNames(), (std::vector<std::string>{"bpm_00000151_a", "bpm_00000251_b"}));
}

// Builds up one user's situation a fact at a time. Each expectation rests on the records stored
// before it, so the steps cannot be reordered.
TEST_F(UserProfileAnswersTest, TheECGSituationFollowsTheMonitorTheDataAndTheAppRoot) {
  auto& regions = vantaline::RegionSettingsManager::shared();
  EXPECT_EQ(UserProfileManager::ekgHistoryState(),
            TDUserType::tdUserWithoutVelmoDuetraWithoutEKGData);

  vantaline::EKGRecord record;
  record.setUuid("ekg-1");
  storeRecord(record);
  EXPECT_EQ(UserProfileManager::ekgHistoryState(), TDUserType::tdUserWithEKGDataWithoutVelmoDuetra)
      << "a stored recording counts although the cloud flag is off";
  // The recording stays; only the app root changes, which turns the answer from a TD user's into a
  // migrated user's.
  changeProfile([](UserProfile& profile) { profile.setAppRoot("ZQ"); });
  EXPECT_EQ(UserProfileManager::ekgHistoryState(), TDUserType::migratedWithEKGNoDuetra);

  // The app root is still "ZQ" here, so the expected answer shows that a known monitor outranks
  // both the app root and the recording, even when it is inactive.
  storeDevice("bpm_00000151_a", 0);  // 337, inactive
  EXPECT_EQ(UserProfileManager::ekgHistoryState(), TDUserType::tdUserWithVelmoDuetra);
  regions.setSelectedCountry(std::string("DE"));
  // Checks only that the 337 monitor no longer counts and leaves open which of the other
  // situations is reported.
  EXPECT_NE(UserProfileManager::ekgHistoryState(), TDUserType::tdUserWithVelmoDuetra)
      << "in the EU the monitor is registered under 593";

  EXPECT_FALSE(UserProfileManager::hasPairedKorvaneDevice());
  storeDevice("watch_00000050_c", 0);
  EXPECT_TRUE(UserProfileManager::hasPairedKorvaneDevice()) << "active or not";
  // The inactive watch that satisfied the question above does not satisfy this one when it is
  // asked with true.
  EXPECT_FALSE(UserProfileManager::hasPairedKorvaneWatch(true));
}

// --- Times and dates

TEST_F(UserProfileAnswersTest, AnActiveWatchsSettingsWinOverThePhones) {
  // Without a watch the phone's locale decides both answers: en_US gives a 12-hour clock and month
  // first, en_GB a 24-hour clock and day first.
  EXPECT_EQ(UserProfileManager::is24HourTime(), std::optional<bool>(false));
  EXPECT_EQ(UserProfileManager::preferredDateFormat(), "MMM dd, yyyy");
  platform::Locale::setCurrent(platform::Locale("en_GB"));
  EXPECT_EQ(UserProfileManager::is24HourTime(), std::optional<bool>(true));
  EXPECT_EQ(UserProfileManager::preferredDateFormat(), "dd MMM, yyyy");

  // Back to the American locale, so that the watch settings stored next (24-hour, day first)
  // contradict the phone and show which of the two wins.
  platform::Locale::setCurrent(platform::Locale("en_US"));
  storeDevice("watch_00000050_c");
  // The clock answer has three states: an active watch without settings gives no answer, which is
  // not the same as false. The date format has no such state and falls back to the locale.
  EXPECT_EQ(UserProfileManager::is24HourTime(), std::nullopt) << "a watch without settings";
  EXPECT_EQ(UserProfileManager::preferredDateFormat(), "MMM dd, yyyy") << "follows the locale";
  storeWatchSettings(true, 1);
  EXPECT_EQ(UserProfileManager::is24HourTime(), std::optional<bool>(true));
  EXPECT_EQ(UserProfileManager::preferredDateFormat(), "dd MMM, yyyy");
  storeWatchSettings(false, 0);
  EXPECT_EQ(UserProfileManager::is24HourTime(), std::optional<bool>(false));
  EXPECT_EQ(UserProfileManager::preferredDateFormat(), "MMM dd, yyyy");
}

TEST_F(UserProfileAnswersTest, DayMonthDatesAreWrittenDayFirstInEMEA) {
  // The time is 11:06:40 UTC, so the calendar day stays the 14th for offsets from -11 to +12
  // hours.
  const platform::Date date(1'699'960'000);  // 14 November 2023
  EXPECT_TRUE(UserProfileManager::formatDayMonthDates({}).empty());
  EXPECT_EQ(UserProfileManager::formatDayMonthDates({date}),
            (std::vector<std::string>{"November 14, 2023"}));
  vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string("DE"));
  // The same date given twice comes back twice: one text for each date, with duplicates kept.
  EXPECT_EQ(UserProfileManager::formatDayMonthDates({date, date}),
            (std::vector<std::string>{"14 November, 2023", "14 November, 2023"}));
}

TEST_F(UserProfileAnswersTest, TheBloodPressureLogicFlagsFollowTheRegion) {
  writeRegionWith(
      R"("BP_CONFIGURATION": {"BP_AVERAGING_LOGIC": true, "BP_PULSATING_LOGIC": true})");
  auto defaults = platform::UserDefaults::standard();
  // Writes the pulsating key alone, although the region switches both features on.
  UserProfileManager::storePulsatingLogicSetting();
  EXPECT_TRUE(defaults->boolForKey("pulsatingLogicEnabled"));
  // Asks for the object because boolForKey would answer false both for a missing key and for a
  // stored false.
  EXPECT_TRUE(defaults->objectForKey("averageBPLogicEnabled").isAbsent());
  writeRegionWith("");
  // With both sections gone from the region the earlier true is overwritten with false, not left
  // behind. The averaging key is written too, which the next check sees by its type.
  UserProfileManager::storeBPLogicSettings();
  EXPECT_FALSE(defaults->boolForKey("pulsatingLogicEnabled"));
  EXPECT_TRUE(defaults->objectForKey("averageBPLogicEnabled").isBool());
}

// --- Daily tags

constexpr int64_t kDay = 1'700'006'400'000;

// Looks days up by exact start in milliseconds after rounding the date's seconds. A double of this
// size still resolves about 0.24 microseconds, so the fractions of a millisecond used below
// survive the division.
TEST_F(UserProfileAnswersTest, ADayIsFoundByItsRoundedMilliseconds) {
  EXPECT_FALSE(UserProfileManager::dailyTags(platform::Date(kDay / 1000.0))) << "an empty store";
  vantaline::UserDailyTags day;
  day.setStartDate(kDay);
  day.setTags({{"coffee", true}});
  storeRecord(day);
  // 0.4 ms before the day rounds up to kDay and finds it; 0.6 ms before rounds to kDay - 1, where
  // no day is stored.
  EXPECT_TRUE(UserProfileManager::dailyTags(platform::Date((kDay - 0.4) / 1000.0)));
  EXPECT_FALSE(UserProfileManager::dailyTags(platform::Date((kDay - 0.6) / 1000.0)));
  // Neither NaN nor 1e300 seconds fits a 64-bit count of milliseconds, and in C++ converting such
  // a double to an integer is undefined. The answer has to be no day.
  EXPECT_FALSE(UserProfileManager::dailyTags(platform::Date(std::nan(""))));
  EXPECT_FALSE(UserProfileManager::dailyTags(platform::Date(1e300)));

  EXPECT_EQ(UserProfileManager::dailyTags(platform::Date(kDay / 1000.0),
                                          platform::Date(kDay / 1000.0 + 60), true)
                .size(),
            1u)
      << "a range starting at the day includes it";
  // A range without a usable start gives an empty list, not every day up to the end.
  EXPECT_TRUE(UserProfileManager::dailyTags(platform::Date(std::nan("")),
                                            platform::Date(kDay / 1000.0), true)
                  .empty());
  // The day was stored without a synced mark, so it is the one entry waiting for upload.
  EXPECT_EQ(UserProfileManager::unsyncedDailyTagsPayload().size(), 1u);
}

// A day edited while its upload is in flight stays waiting; a pending day survives a download of
// the same day; the cloud's copy replaces a synced one.
TEST_F(UserProfileAnswersTest, TheDailyTagsUploadMarksOnlyTheDaysSentUnchanged) {
  vantaline::UserDailyTags day;
  day.setTags({{"coffee", true}});
  auto stored = day.saveToday(*database_);
  ASSERT_TRUE(stored);
  const int64_t start = stored->startDate();
  // Must be in place before the upload starts. It holds the answer back and so opens a gap between
  // sending and answering in which the day can be edited.
  standIn().addFault("/sync/user-tag", sim::WebServiceStandIn::Fault::held());
  Completions completions;
  vantaline::CloudDataManager::syncUserTags(completions.completion());
  // By now the request with coffee true is on its way. An edit made any earlier could simply have
  // travelled with it.
  ASSERT_TRUE(runUntilHeld());
  vantaline::UserDailyTags edited;
  edited.setTags({{"coffee", false}});
  ASSERT_TRUE(edited.saveToday(*database_));
  standIn().releaseHeld();
  ASSERT_TRUE(runUntilAnswered(completions));
  // The upload itself succeeds, so the missing mark checked below comes from the edit and not from
  // a failed request.
  ASSERT_TRUE(completions.last()["success"].boolValue());
  ASSERT_TRUE(storedDay(start));
  EXPECT_FALSE(storedDay(start)->isSynced()) << "the edit goes with the next upload";

  UserProfileManager::storeDownloadedDailyTags(Dictionary{
      {"data", Array{Value(Dictionary{{"tagDate", Value(start)},
                                      {"tag", Dictionary{{"coffee", Value(int64_t{1})}}}})}}});
  // Guards the index on the next line: reading the first tag of an empty list would be undefined.
  ASSERT_EQ(storedDay(start)->tags().size(), 1u);
  EXPECT_FALSE(storedDay(start)->tags()[0].value()) << "the pending local answer is kept";

  // Marks the waiting day as uploaded and then applies the same download again, so the synced mark
  // is the one thing that differs from the step before.
  UserProfileManager::markDailyTagsSynced(*vantaline::UserDailyTags::fetchUnsynced());
  UserProfileManager::storeDownloadedDailyTags(Dictionary{
      {"data", Array{Value(Dictionary{{"tagDate", Value(start)},
                                      {"tag", Dictionary{{"coffee", Value(int64_t{1})}}}})}}});
  EXPECT_TRUE(storedDay(start)->tags()[0].value()) << "a synced day takes the cloud's copy";
}

// --- The profile grid's option tile

TEST_F(UserProfileAnswersTest, TheOptionTileNamesAppSettingsWithoutAnActiveWatch) {
  using vantaline::localized;
  vantaline::ProfileOptionsCollectionViewCell cell;
  const Dictionary appSettings{{"name", Value("profile_watch_settings")},
                               {"description", Value("Watch and app settings")},
                               {"image", Value("no-such-picture")},
                               {"id", Value(int64_t{4})}};
  // An option without fields still gets the colour and the corner radius, so the look of the tile
  // does not depend on the option's content.
  cell.configure(Value(Dictionary{}));
  EXPECT_EQ(cell.backgroundColor(), vantaline::colorFromHexString("#0168B5", 1));
  EXPECT_EQ(cell.layer()->cornerRadius, 4);

  cell.configure(Value(appSettings));
  EXPECT_EQ(cell.titleLabel->text(), localized("app_settings_title"));
  EXPECT_EQ(cell.titleLabel->accessibilityLabel,
            localized("app_settings_title") + localized("def_button"));
  EXPECT_FALSE(cell.iconImageView->image()) << "no picture of that name clears the icon";

  // No watch is active yet, so only the type of the id differs: the text "4" is not the number 4
  // and the tile keeps its ordinary name.
  Dictionary textId = appSettings;
  textId.set("id", Value("4"));
  cell.configure(Value(textId));
  EXPECT_EQ(cell.titleLabel->text(), localized("profile_watch_settings")) << "an ordinary option";

  // Active by default. The first option is used again, so the stored watch alone changes the
  // title.
  storeDevice("watch_00000050_c");
  cell.configure(Value(appSettings));
  EXPECT_EQ(cell.titleLabel->text(), localized("profile_watch_settings"));

  // The name changes as well, so a title written despite the missing description would show up as
  // different text.
  Dictionary noDescription = appSettings;
  noDescription.erase("description");
  noDescription.set("name", Value("profile_other"));
  cell.configure(Value(noDescription));
  EXPECT_EQ(cell.titleLabel->text(), localized("profile_watch_settings"))
      << "the reused tile keeps its title";
}

}  // namespace
}  // namespace apptest
