// The stored insights and the insight manager on the app database in Tokyo time: the insight
// dictionary read into a record, one stored insight per type, the insight of a list position
// with the bundle's defaults behind the stored ones, and the averages of a period.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/UserGoals.h"
#include "data/Weight.h"
#include "health/AppleHealthActivity.h"
#include "insights/InsightManager.h"
#include "insights/UserInsight.h"
#include "platform/foundation/PropertyList.h"
#include "platform/graphics/Image.h"
#include "region/RegionSettingsManager.h"
#include "tests/ActivityTestSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/Activity.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Date;
using platform::Dictionary;
using platform::Value;
using vantaline::AverageOfReadings;
using vantaline::InsightManager;
using vantaline::UserInsight;

// Checks the insight record and its manager mostly through tables of cases, each giving the input
// and the worked-out result. The fixture writes readings, goals and steps into the inherited test
// database, while insights go through UserInsight's own static calls, so counting them needs a
// refresh first. InsightItems swaps the resource root to control which default insights and region
// pictures the app can find, and puts the former root back when it goes out of scope. The averages
// cases share one database, so the loop empties the tables involved after each case.
constexpr const char* kUser = "ina.sight@example.org";
// 2023-11-13 00:00 in Tokyo, two days before the virtual clock's day.
constexpr int64_t kNov13 = 1699801200000;
// A day in milliseconds, 24 * 60 * 60 * 1000. Tokyo has no daylight saving time, so adding it to a
// local midnight lands on the next local midnight.
constexpr int64_t kDay = 86400000;

// Date counts in seconds and the records in milliseconds. The cast comes before the division so
// that a fraction of a second is kept.
Date at(int64_t ms) {
  return Date(static_cast<double>(ms) / 1000);
}

// The id is built from the message, "first" giving "m-first", so a test can tell by either field
// which save a stored record came from. No "name" is set here; a test that needs one adds it.
Dictionary insight(int64_t type, const std::string& message, int64_t created) {
  return Dictionary{{"typeCode", Value(type)},
                    {"message", Value(message)},
                    {"messageId", Value("m-" + message)},
                    {"createdDate", Value(created)}};
}

// While alive, the main bundle is the app's resources with "InsightItems" replaced by `items`
// (none at all when `items` is none). The app's other entries are linked, not copied.
class InsightItems {
 public:
  explicit InsightItems(const std::optional<Array>& items) {
    // The root in force now is kept, not a fixed one, so instances can nest: an inner one links
    // the entries of the outer one's folder and hands that folder back when it ends.
    original_ = platform::Bundle::main().resourcePath();
    root_ = platform::files::makeTemporaryDirectory("insight-items");
    // Walks the top level only. A folder becomes a single link, and its contents are reached
    // through it.
    for (const auto& entry : std::filesystem::directory_iterator(original_))
      if (entry.path().filename() != "InsightItems.plist")
        std::filesystem::create_symlink(entry.path(), root_ / entry.path().filename());
    // No value leaves the file out altogether, while an empty array writes a list with no entries;
    // the tests use both.
    if (items) {
      auto xml = platform::PropertyList::serializeXML(Value(*items));
      // A fatal assertion cannot be used in a constructor, so a failure is recorded here and the
      // test below it keeps the empty result from being dereferenced.
      EXPECT_TRUE(xml);
      if (xml)
        platform::files::writeFileAtomically(root_ / "InsightItems.plist", *xml);
    }
    // Switched last, when the folder is complete, so no lookup meets a half-filled root.
    platform::Bundle::setResourceRoot(root_);
  }
  // A one-pixel picture at `path` (without its ".png") below the resources.
  void addPicture(const std::string& path) {
    platform::graphics::Image image(1, 1);
    image.setPixel(0, 0, {90, 90, 90, 255});
    auto png = image.pngData();
    ASSERT_TRUE(png);
    const auto file = root_ / (path + ".png");
    // The path may name folders that do not exist yet, such as
    // "EUAssets.bundle/History/Sleep.imageset", and the write needs its parent folder.
    ASSERT_TRUE(platform::files::createDirectories(file.parent_path()));
    ASSERT_TRUE(platform::files::writeFileAtomically(file, *png));
  }
  // The root is put back before the folder is deleted, so the bundle does not point at a missing
  // folder. remove_all deletes the links themselves and does not follow them into the real
  // resources.
  ~InsightItems() {
    platform::Bundle::setResourceRoot(original_);
    std::filesystem::remove_all(root_);
  }
  // A copy would restore the root and delete the same folder a second time.
  InsightItems(const InsightItems&) = delete;
  InsightItems& operator=(const InsightItems&) = delete;

 private:
  std::filesystem::path original_;
  std::filesystem::path root_;
};

// The helpers are public because the averages cases call them from lambdas through an
// InsightManagerTest reference; protected members could not be reached that way from the class
// TEST_F derives.
class InsightManagerTest : public VitalDataTest {
 public:
  void SetUp() override {
    VitalDataTest::SetUp();
    // The same address storeStepGoal saves under, so the goal belongs to the current user.
    vantaline::UserProfileManager::setCurrentUserEmail(kUser);
  }
  // The assertion leaves this helper only: a failed write fails the test, but the calling test
  // runs on.
  void add(platform::db::Object record) {
    ASSERT_TRUE(database_->write([&] { database_->add(record, platform::db::UpdatePolicy::all); }));
  }
  // UserInsight::save is given no database, so this handle is refreshed before counting to take in
  // what was written elsewhere.
  size_t storedCount() {
    database_->refresh();
    return database_->objects<UserInsight>().count();
  }
  void storeStepGoal(int64_t steps) {
    vantaline::UserGoals goals;
    goals.setSteps(steps);
    ASSERT_TRUE(vantaline::UserGoals::save(goals, kUser, *database_));
  }
  // A reading taken in Tokyo at `start` (UTC milliseconds).
  void storePressure(int64_t start, int64_t systolic, int64_t diastolic) {
    vantaline::BloodPressure reading;
    reading.setStartDate(start);
    // The offset from UTC in seconds, as text: 9 * 3600 = 32400.
    reading.setTimeZone("32400");
    // Takes no arguments and so works from the record's own fields; it has to follow the start
    // date and the time zone.
    reading.updateMeasurementLocalDate();
    reading.setSystolic(systolic);
    reading.setDiastolic(diastolic);
    // A fixed value: no expected average contains a pulse.
    reading.setPulse(60);
    add(reading);
  }
  void storeWeight(int64_t start, double kilograms) {
    vantaline::Weight reading;
    reading.setStartDate(start);
    reading.setTimeZone("32400");
    reading.updateMeasurementLocalDate();
    reading.setMeasurement(kilograms);
    add(reading);
  }
  // `day` is the local midnight of the day; the activity and its step measure carry the same
  // start.
  void storeDeviceSteps(int64_t day, double steps) {
    vantaline::Activity activity;
    activity.setStartDate(day);
    activity.setSteps(vantaline::testing::activityMeasure<vantaline::ActivitySteps>(day, steps));
    add(activity);
  }
  // Same shape as storeDeviceSteps but other record types, so a test can spread the days of one
  // period over both sources.
  void storeHealthSteps(int64_t day, double steps) {
    vantaline::AppleHealthActivity activity;
    activity.setStartDate(day);
    activity.setSteps(
        vantaline::testing::activityMeasure<vantaline::AppleHealthActivitySteps>(day, steps));
    add(activity);
  }
};

TEST_F(InsightManagerTest, TheDictionaryFillsEachFieldFromItsKeyOfTheRightType) {
  struct Case {
    const char* name;
    Dictionary dictionary;
    int64_t type;
    std::optional<std::string> image;
    std::string messageId;
    bool isDefault;
    std::string frequency;
    int64_t createdDate;
  };
  // Types 131 and 137 lie just outside the range 132 to 136 that the pictures are expected for.
  // The id "7770" starts with "777" yet must not count as a default, so a prefix match would fail
  // here. The text "132" as a type is not converted but gives 0, like a missing key.
  const Case cases[] = {
      {"nothing usable: a new insight created now", {}, 0, {}, "", false, "daily", kNowMs},
      {"a built-in message",
       {{"typeCode", Value(int64_t{134})},
        {"messageId", Value("777")},
        {"createdDate", Value(int64_t{5})}},
       134,
       "Sleep",
       "777",
       true,
       "daily",
       5},
      {"another message",
       {{"typeCode", Value(int64_t{137})}, {"messageId", Value("7770")}},
       137,
       {},
       "7770",
       false,
       "daily",
       kNowMs},
      {"values of other types are ignored",
       {{"typeCode", Value("132")},
        {"messageId", Value(int64_t{555})},
        {"frequency", Value(int64_t{1})},
        {"createdDate", Value("5")}},
       0,
       {},
       "",
       false,
       "daily",
       kNowMs},
      {"each vital's picture",
       {{"typeCode", Value(int64_t{132})}, {"frequency", Value("weekly")}},
       132,
       "BP",
       "",
       false,
       "weekly",
       kNowMs},
      {"the last vital type",
       {{"typeCode", Value(int64_t{136})}},
       136,
       "Weight",
       "",
       false,
       "daily",
       kNowMs},
      {"below the vitals",
       {{"typeCode", Value(int64_t{131})}},
       131,
       {},
       "",
       false,
       "daily",
       kNowMs},
  };
  for (const auto& c : cases) {
    const UserInsight made(c.dictionary);
    EXPECT_EQ(made.type(), c.type) << c.name;
    EXPECT_EQ(made.image(), c.image) << c.name;
    EXPECT_EQ(made.messageId(), c.messageId) << c.name;
    EXPECT_EQ(made.isDefault(), c.isDefault) << c.name;
    EXPECT_EQ(made.frequency(), c.frequency) << c.name;
    EXPECT_EQ(made.createdDate(), c.createdDate) << c.name;
  }
  // These three texts have no fallback worth a table row; distinct values show that no key is read
  // into another's field.
  const UserInsight texts(Dictionary{
      {"message", Value("Walk more")}, {"name", Value("steps")}, {"title", Value("Keep going")}});
  EXPECT_EQ(std::make_tuple(texts.message(), texts.name(), texts.title()),
            std::make_tuple("Walk more", "steps", "Keep going"));
}

// A vital's insight shows its region's picture from the region's "History" folder when the
// region has a picture bundle of its own that holds it; otherwise the picture's plain name.
TEST_F(InsightManagerTest, AVitalInsightTakesItsRegionsHistoryPictureWhereThereIsOne) {
  // The empty list is beside the point here; the object supplies a temporary resource root that a
  // picture can be added to.
  InsightItems resources(Array{});
  resources.addPicture("EUAssets.bundle/History/Sleep.imageset/Sleep");
  struct Case {
    const char* country;
    int64_t type;
    std::optional<std::string> image;
  };
  const Case cases[] = {
      {"DE", 134, "EUAssets.bundle/History/Sleep.imageset/Sleep"},
      {"DE", 132, "BP"},  // the region's bundle lacks it
      {"DE", 137, std::nullopt},
      {"US", 134, "Sleep"},  // the region shows the main pictures
  };
  for (const auto& c : cases) {
    // The country is chosen before the insight is made, as the picture depends on the region
    // selected by then.
    vantaline::RegionSettingsManager::shared().setSelectedCountry(std::string(c.country));
    const UserInsight made(Dictionary{{"typeCode", Value(c.type)}});
    EXPECT_EQ(made.image(), c.image) << c.country << " " << c.type;
  }
}

// One insight per type: a later one of a type replaces every field of the stored one; the
// defaults go only into an empty table, in one write with the test.
TEST_F(InsightManagerTest, TheDatabaseKeepsTheLatestInsightOfEachType) {
  EXPECT_FALSE(UserInsight::storedInsights()) << "none stored: none, not an empty list";
  Dictionary first = insight(132, "first", 10);
  // Given to the first insight only. If the later save merged fields instead of replacing them,
  // this name would survive.
  first["name"] = Value("the first name");
  ASSERT_TRUE(UserInsight::save(first));
  // Saved between the two of type 132, so finding it at the front shows sorting by type and not by
  // order of saving.
  ASSERT_TRUE(UserInsight::save(insight(0, "note", 20)));
  ASSERT_TRUE(UserInsight::save(insight(132, "second", 30)));
  auto stored = UserInsight::storedInsights();
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 2u);
  EXPECT_EQ((*stored)[0].type(), 0) << "sorted by type";
  EXPECT_EQ((*stored)[1].message(), "second");
  EXPECT_EQ((*stored)[1].messageId(), "m-second");
  EXPECT_EQ((*stored)[1].createdDate(), 30);
  EXPECT_EQ((*stored)[1].name(), "") << "nothing of the first stays";

  // Type 133 is not among the stored types 0 and 132. Were defaults added per missing type, the
  // count would rise to 3; it must stay at 2.
  InsightItems items(Array{Value(insight(133, "shipped", 0))});
  UserInsight::saveDefaultInsightsIfNeeded();
  EXPECT_EQ(storedCount(), 2u) << "insights are stored: no defaults";
  // With the table emptied the same call must now store the one shipped insight.
  ASSERT_TRUE(database_->write([&] { database_->removeAll("UserInsight"); }));
  UserInsight::saveDefaultInsightsIfNeeded();
  ASSERT_EQ(storedCount(), 1u);
  EXPECT_EQ(UserInsight::storedInsights()->front().message(), "shipped");
}

TEST_F(InsightManagerTest, APositionGivesTheStoredInsightWithADateElseTheBundlesDefault) {
  InsightItems items(Array{Value(insight(132, "default 0", 0)), Value(insight(133, "default 1", 0)),
                           Value(insight(134, "default 2", 0))});
  // Reduces the answer to its message, with nullopt for no insight, so that each position is
  // checked in one line.
  auto message = [](int position) -> std::optional<std::string> {
    auto found = InsightManager::shared().insight(position);
    return found ? std::optional(found->message()) : std::nullopt;
  };
  // Asked before anything is stored: the three defaults answer for positions 0 to 2, and 3 and -1
  // lie outside on either side.
  EXPECT_EQ(message(2), "default 2");
  EXPECT_EQ(storedCount(), 0u) << "a default given out is not stored";
  EXPECT_EQ(message(3), std::nullopt);
  EXPECT_EQ(message(-1), std::nullopt);

  // Types 140 and 141 differ from the defaults' 132 to 134, so a match can come from the position
  // alone. Sorted by type they take positions 0 and 1; the second has a creation date of 0, which
  // counts as no date, and default 1 steps in.
  ASSERT_TRUE(UserInsight::save(insight(140, "stored 0", 1'700'000'000'000)));
  ASSERT_TRUE(UserInsight::save(insight(141, "stored 1 without a date", 0)));
  EXPECT_EQ(message(0), "stored 0");
  EXPECT_EQ(message(1), "default 1");
  EXPECT_EQ(message(2), "default 2") << "beyond the stored list";

  // Nested inside `items`: from here on the bundle has no list at all, and the stored insight at
  // position 0 must still be found.
  InsightItems none(std::nullopt);
  EXPECT_EQ(message(1), std::nullopt) << "no bundle list: nothing beyond the stored ones";
  EXPECT_EQ(message(0), "stored 0");
}

TEST_F(InsightManagerTest, TheAveragesOfAPeriod) {
  using Groups = std::vector<std::vector<AverageOfReadings>>;
  struct Case {
    const char* name;
    std::function<void(InsightManagerTest&)> store;
    Groups expected;
  };
  // Midday keeps the readings, some a minute or a day later, well away from the midnights that
  // bound the period.
  const int64_t noon = kNov13 + kDay / 2;
  const Case cases[] = {
      {"nothing stored", [](auto&) {}, {}},
      {"systolic 121 and 124",
       [&](auto& t) {
         // (121 + 124) / 2 = 122.5, rounded to 123. The diastolic values are 0, so no diastolic
         // entry is expected.
         t.storePressure(noon, 121, 0);
         t.storePressure(noon + 60'000, 124, 0);
       },
       {{{"systolic", 123}}}},
      {"a reading without diastolic counts for the systolic mean",
       [&](auto& t) {
         // Systolic (120 + 130) / 2 = 125. The diastolic 0 is left out of its mean, which gives 80
         // and not 40.
         t.storePressure(noon, 120, 0);
         t.storePressure(noon + 60'000, 130, 80);
       },
       {{{"systolic", 125}, {"diastolic", 80}}}},
      {"halves away from zero",
       [&](auto& t) {
         // 120.5 gives 121 and 80.5 gives 81; rounding halves to even would give 120 and 80.
         t.storePressure(noon, 120, 80);
         t.storePressure(noon + 60'000, 121, 81);
       },
       {{{"systolic", 121}, {"diastolic", 81}}}},
      {"steps: days without steps do not count",
       [&](auto& t) {
         // The days reach 50 % and 150 %, and their mean is 100. Capping each day first would give
         // 75, and counting the day of 0 steps would give about 67. The two days come from
         // different sources.
         t.storeStepGoal(10000);
         t.storeDeviceSteps(kNov13, 5000);
         t.storeHealthSteps(kNov13 + kDay, 15000);
         t.storeDeviceSteps(kNov13 + 2 * kDay, 0);
       },
       {{{"numberOfSteps", 100}}}},
      {"steps: capped at 100",
       [&](auto& t) {
         // 300 % and 120 % average 210 %, which is cut to 100.
         t.storeStepGoal(10000);
         t.storeDeviceSteps(kNov13, 30000);
         t.storeDeviceSteps(kNov13 + kDay, 12000);
       },
       {{{"numberOfSteps", 100}}}},
      {"steps: a share of the goal, not rounded",
       [&](auto& t) {
         // The mean of 2000 steps is 25 % of 8000. The days are 37.5 % and 12.5 %; rounding each
         // one first would give 38 and 13, a mean of 25.5.
         t.storeStepGoal(8000);
         t.storeDeviceSteps(kNov13, 3000);
         t.storeDeviceSteps(kNov13 + kDay, 1000);
       },
       {{{"numberOfSteps", 25}}}},
      {"steps: under 1 % gives no group",
       [&](auto& t) {
         // 50 of 10000 steps is 0.5 %, so the whole group is missing rather than present with 0.
         t.storeStepGoal(10000);
         t.storeDeviceSteps(kNov13, 50);
       },
       {}},
      {"steps: no goal record", [&](auto& t) { t.storeDeviceSteps(kNov13, 9000); }, {}},
      {"steps: a goal of 0",
       [&](auto& t) {
         // A goal of 0 must give no group, as there is nothing to divide by.
         t.storeStepGoal(0);
         t.storeDeviceSteps(kNov13, 9000);
       },
       {}},
      {"weight: the latest reading",
       [&](auto& t) {
         // The later reading is taken as it is; a mean would be 70.875.
         t.storeWeight(noon, 70.25);
         t.storeWeight(noon + kDay, 71.5);
       },
       {{{"weight", 71.5}}}},
      {"weight: a latest reading of 0 hides the older ones",
       [&](auto& t) {
         t.storeWeight(noon, 70.25);
         t.storeWeight(noon + kDay, 0);
       },
       {}},
      {"all three in order",
       [&](auto& t) {
         // Stored in the reverse of the expected order, which shows that the groups come out as
         // pressure, steps, weight whatever was written first.
         t.storeWeight(noon, 80);
         t.storeStepGoal(10000);
         t.storeDeviceSteps(kNov13, 2500);
         t.storePressure(noon, 140, 90);
       },
       {{{"systolic", 140}, {"diastolic", 90}}, {{"numberOfSteps", 25}}, {{"weight", 80}}}},
  };
  for (const auto& c : cases) {
    c.store(*this);
    // The period covers three local days, 13 to 15 November, and ends at the midnight that begins
    // the 16th.
    EXPECT_EQ(InsightManager::shared().averageOfReadings(at(kNov13), at(kNov13 + 3 * kDay)),
              c.expected)
        << c.name;
    // Without this the readings and the goal of one case would enter the averages of the next.
    ASSERT_TRUE(database_->write([&] {
      for (const char* kind : {"BloodPressure", "Weight", "Activity", "ActivitySteps",
                               "AppleHealthActivity", "AppleHealthActivitySteps", "UserGoals"})
        database_->removeAll(kind);
    }));
  }
}

// Periods between local midnights: a reading at the midnight that ends one period counts in the
// next period only.
TEST_F(InsightManagerTest, AReadingAtTheEndMidnightCountsInTheNextPeriodOnly) {
  // The midnight between 13 and 14 November. The readings and the day's steps all carry exactly
  // this time.
  const int64_t midnight = kNov13 + kDay;
  storePressure(midnight, 130, 85);
  storeWeight(midnight, 72);
  storeStepGoal(1000);
  storeDeviceSteps(midnight, 500);
  const std::vector<std::vector<AverageOfReadings>> next{
      {{"systolic", 130}, {"diastolic", 85}}, {{"numberOfSteps", 50}}, {{"weight", 72}}};
  // The period ending at that midnight must be empty in all three groups, not only for the
  // pressure.
  EXPECT_TRUE(InsightManager::shared().averageOfReadings(at(kNov13), at(midnight)).empty());
  EXPECT_EQ(InsightManager::shared().averageOfReadings(at(midnight), at(midnight + kDay)), next);
}

}  // namespace
}  // namespace apptest
