// The blood-pressure history view model as the launched app reaches it: the region's history type
// picks the start, the app's database holds the readings, tags and symptoms, the virtual clock
// stands on Wednesday 2025-01-08 12:00 UTC (device zone UTC, weeks from Sunday); no app service
// is installed by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "base/NotificationExtensions.h"
#include "data/UserProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "shell/AppRecords.h"
#include "tests/VitalsTestSupport.h"
#include "vitals/bloodpressure/UserDailyTags.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"

namespace apptest::historybloodpressureviewmodeltest {
namespace {

using platform::Date;
using vantaline::BloodPressure;
using vantaline::DataSetType;
using vantaline::HistoryBloodPressureViewModel;
using vantaline::HistoryItem;
using vantaline::HistoryUserTag;
using vantaline::ReadingFetchType;

constexpr int64_t kNow = 1'736'337'600;  // Wed 2025-01-08 12:00:00 UTC
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86'400;

struct Reading {
  int64_t seconds;
  int64_t systolic = 120;
  int64_t diastolic = 80;
  int64_t pulse = 60;
  std::string timeZone = "0";
  std::string device = {};
};

class HistoryBloodPressureViewModelTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    VitalsAppTest::SetUp();
    platform::Clock::source().asVirtualClock()->setWallTime(Date(kNow));
    token_ = platform::NotificationCenter::defaultCenter().addObserver(
        vantaline::notificationname::updateHistoryBloodPressureView(),
        [this](const platform::Notification& note) {
          ++posts_;
          lastObject_ = note.object;
        });
  }
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(token_);
    VitalsAppTest::TearDown();
    platform::TimeZone::setDefault(std::nullopt);
  }

  void useHistoryType(const std::string& type) {
    useRegion([&](platform::Dictionary& c) {
      setDisplay(c, "HISTORY_FEATURE",
                 platform::Value(platform::Dictionary{{"BLOODPRESSURE", type}}));
    });
  }
  static void storeReadings(const std::vector<Reading>& list) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (const auto& r : list) {
        BloodPressure reading;
        reading.setStartDate(r.seconds * 1000);
        reading.setTimeZone(r.timeZone);
        reading.updateMeasurementLocalDate();
        reading.setSystolic(r.systolic);
        reading.setDiastolic(r.diastolic);
        reading.setPulse(r.pulse);
        reading.setDeviceLocalName(r.device);
        (*database)->add(reading, platform::db::UpdatePolicy::all);
      }
    }));
  }
  // `count` readings an hour apart, the newest an hour before now.
  static std::vector<Reading> hourly(int count) {
    std::vector<Reading> list;
    for (int i = 0; i < count; ++i)
      list.push_back({kNow - kHour * (i + 1), 100 + i, 70, 60});
    return list;
  }
  static void storeTags(int64_t dayStartSeconds, const std::map<std::string, bool>& answers) {
    vantaline::UserDailyTags day;
    day.setStartDate(dayStartSeconds * 1000);
    day.setTags(answers);
    store(day);
  }
  // Waits for the `all` fetch.
  void waitForPosts(int count) {
    ASSERT_TRUE(platform::RunLoop::main().runUntil([&] { return posts_ >= count; },
                                                   std::chrono::seconds(30)));
  }
  std::shared_ptr<HistoryBloodPressureViewModel> loadedAll() {
    auto model = HistoryBloodPressureViewModel::create();
    const int before = posts_;
    model->selectFetchType(ReadingFetchType::all);
    waitForPosts(before + 1);
    return model;
  }
  static std::vector<int64_t> starts(const std::vector<BloodPressure>& list) {
    std::vector<int64_t> out;
    for (const auto& r : list)
      out.push_back(r.startDate() / 1000);
    return out;
  }
  static size_t readingCount(const std::vector<HistoryItem>& group) {
    return static_cast<size_t>(std::count_if(group.begin(), group.end(), [](const HistoryItem& i) {
      return std::holds_alternative<BloodPressure>(i);
    }));
  }

  platform::NotificationCenter::Token token_;
  int posts_ = 0;
  platform::Value lastObject_;
};

// ---- Start, periods, loading ----

TEST_F(HistoryBloodPressureViewModelTest, TheRegionsHistoryTypePicksTheStart) {
  storeReadings({{kNow - kHour}, {kNow - 20 * kDay}});
  struct Case {
    const char* type;
    ReadingFetchType fetchType;
    size_t readings;
  };
  for (const Case& c :
       {Case{"EXTENDED", ReadingFetchType::all, 0}, Case{"COMPRESSED", ReadingFetchType::all, 0},
        Case{"STANDARD", ReadingFetchType::weekly, 1}}) {
    SCOPED_TRACE(c.type);
    useHistoryType(c.type);
    const int before = posts_;
    auto model = HistoryBloodPressureViewModel::create();
    EXPECT_EQ(model->fetchType, c.fetchType);
    EXPECT_EQ(model->readings.size(), c.readings);
    EXPECT_EQ(posts_ - before, c.readings ? 1 : 0) << "only STANDARD loads at once";
  }
  auto model = HistoryBloodPressureViewModel::create();
  EXPECT_EQ(model->readingStartDate, Date(kNow - 3 * kDay - 12 * kHour)) << "Sunday 00:00";
  EXPECT_EQ(model->readingEndDate, Date(kNow + 3 * kDay + 12 * kHour - 1));
  EXPECT_EQ(model->dateRangeText(), "Jan 05 - Jan 11, 2025");
  ASSERT_TRUE(lastObject_.asObject());
  EXPECT_EQ(lastObject_.asObject().get(), static_cast<platform::Object*>(model.get()));

  // Yearly only stores the type.
  const auto start = model->readingStartDate;
  const int before = posts_;
  model->selectFetchType(ReadingFetchType::yearly);
  EXPECT_EQ(model->fetchType, ReadingFetchType::yearly);
  EXPECT_EQ(model->readingStartDate, start);
  EXPECT_EQ(model->readings.size(), 1u);
  EXPECT_EQ(posts_, before);

  // Next on the current period reloads nothing; previous always reloads.
  for (auto type : {ReadingFetchType::daily, ReadingFetchType::weekly, ReadingFetchType::monthly}) {
    model->selectFetchType(type);
    const int loaded = posts_;
    model->showNextPeriod();
    EXPECT_EQ(posts_, loaded);
    model->showPreviousPeriod();
    EXPECT_EQ(posts_, loaded + 1);
  }
  EXPECT_EQ(model->dateRangeText(), "December 2024");
  model->selectFetchType(ReadingFetchType::daily);
  EXPECT_EQ(model->dateRangeText(), "Jan 08, 2025");
  EXPECT_EQ(model->xValueFormat(), vantaline::XValueFormat::time);
  model->selectFetchType(ReadingFetchType::weekly);
  EXPECT_EQ(model->xValueFormat(), vantaline::XValueFormat::dateTime);
}

TEST_F(HistoryBloodPressureViewModelTest, PagesOfFiftyNewestFirstThenAllOldestFirst) {
  useHistoryType("EXTENDED");
  storeReadings(hourly(120));
  auto model = loadedAll();
  ASSERT_EQ(model->bpReadingsList.size(), 120u);
  ASSERT_EQ(model->readings.size(), 50u);
  auto first = starts(model->readings);
  EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
  EXPECT_EQ(first.back(), kNow - kHour) << "the newest";
  EXPECT_EQ(first.front(), kNow - 50 * kHour);
  model->loadNextPage();
  model->loadNextPage();
  auto all = starts(model->readings);
  ASSERT_EQ(all.size(), 120u);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
  EXPECT_EQ(all.front(), kNow - 120 * kHour);
  EXPECT_EQ(model->pageIndex, 3);
  EXPECT_FALSE(model->isPaging);
  EXPECT_EQ(model->readings.size(), model->bpReadingsList.size()) << "no further page asked";
}

TEST_F(HistoryBloodPressureViewModelTest, AfterADeletionEveryOtherReadingPagesInOnce) {
  useHistoryType("EXTENDED");
  storeReadings(hourly(120));
  auto model = loadedAll();
  const BloodPressure deleted = model->bpReadingsList[10];  // on the first page
  model->deleteReading(deleted);
  EXPECT_EQ(model->bpReadingsList.size(), 119u);
  while (model->readings.size() < model->bpReadingsList.size() + 1)
    model->loadNextPage();
  std::map<int64_t, int> seen;
  for (const auto& r : model->readings)
    ++seen[r.startDate()];
  for (const auto& r : model->bpReadingsList)
    EXPECT_EQ(seen[r.startDate()], 1) << r.startDate();
}

TEST_F(HistoryBloodPressureViewModelTest, AnAllFetchOvertakenByAWeekLeavesTheWeek) {
  useHistoryType("STANDARD");
  storeReadings({{kNow - kHour}, {kNow - 2 * kHour}, {kNow - 20 * kDay}, {kNow - 40 * kDay}});
  auto model = HistoryBloodPressureViewModel::create();
  model->selectFetchType(ReadingFetchType::all);
  model->selectFetchType(ReadingFetchType::weekly);
  const int posted = posts_;
  platform::RunLoop::main().runFor(std::chrono::seconds(5));
  EXPECT_EQ(posts_, posted) << "the older request's answer is dropped";
  EXPECT_EQ(model->readings.size(), 2u);
  EXPECT_EQ(model->historyReadings.size(), 1u);
}

TEST_F(HistoryBloodPressureViewModelTest, AveragesRoundHalvesAwayAndDevicesCountByName) {
  useHistoryType("EXTENDED");
  storeReadings({{kNow - kHour, 120, 80, 60, "0", "monitor-a"},
                 {kNow - 2 * kHour, 121, 81, 60, "0", "monitor-a"}});
  auto model = loadedAll();
  EXPECT_EQ(model->bpSysAverage, 121);
  EXPECT_EQ(model->bpDiaAverage, 81);
  EXPECT_FALSE(model->hasReadingsFromSeveralDevices());
  storeReadings({{kNow - 3 * kHour, 130, 85, 60, "0", ""}});
  model = loadedAll();
  EXPECT_FALSE(model->hasReadingsFromSeveralDevices()) << "a reading without a name";
  storeReadings({{kNow - 4 * kHour, 130, 85, 60, "0", "monitor-b"}});
  model = loadedAll();
  EXPECT_TRUE(model->hasReadingsFromSeveralDevices());
}

// ---- Days ----

TEST_F(HistoryBloodPressureViewModelTest, ReadingsGroupByTheirOwnDayNewestFirst) {
  useHistoryType("STANDARD");
  const int64_t tuesday = kNow - kDay;     // Jan 07 12:00
  const int64_t monday = kNow - 2 * kDay;  // Jan 06 12:00
  storeReadings({{tuesday - kHour},
                 {tuesday},
                 {tuesday - 2 * kHour},
                 {monday},
                 {monday - kHour},
                 // 01:30 on Jan 07 at +03:00, still Jan 06 in the device's zone
                 {kNow - kDay - 12 * kHour + 90 * 60 - 3 * kHour, 118, 78, 60, "10800"}});
  auto model = HistoryBloodPressureViewModel::create();
  ASSERT_EQ(model->historyReadings.size(), 2u);
  EXPECT_EQ(readingCount(model->historyReadings[0]), 4u);
  EXPECT_EQ(readingCount(model->historyReadings[1]), 2u);
  EXPECT_EQ(model->sectionTitle(0), "Jan 07, 2025");
  EXPECT_EQ(model->sectionTitle(1), "Jan 06, 2025");
  EXPECT_EQ(model->sectionTitle(2), "");
  std::vector<int64_t> order;
  for (const auto& item : model->historyReadings[0])
    order.push_back(std::get<BloodPressure>(item).measurementLocalDate() / 1000);
  EXPECT_TRUE(std::is_sorted(order.rbegin(), order.rend())) << "newest first";
  auto last = model->reading({0, 3});
  ASSERT_TRUE(last);
  EXPECT_EQ(std::get<BloodPressure>(*last).timeZone(), "10800") << "01:30 local sorts last";
  EXPECT_FALSE(model->reading({0, 4}));
  EXPECT_FALSE(model->reading({2, 0}));
}

TEST_F(HistoryBloodPressureViewModelTest, TagRowsShowEnabledListedTrueTagsOncePerRoutine) {
  useHistoryType("STANDARD");
  signIn("vitals@example.com", "0a1b-2c3d-4e5f", [](vantaline::UserProfile& profile) {
    profile.setPersonalPreferences({{"shiftWork", 0}, {"exercise", 1}});
  });
  const int64_t sunday = kNow - 3 * kDay - 12 * kHour;
  storeTags(sunday, {{"smoke", true}, {"smoking", true}, {"exercise", true}});
  storeTags(sunday + kDay, {{"drinkAlcohol", false}, {"shiftWork", true}, {"coffee", true}});
  storeReadings({{sunday + kDay + kHour}});
  auto model = HistoryBloodPressureViewModel::create();
  ASSERT_EQ(model->historyReadings.size(), 2u) << "Monday's reading, Sunday's tags";
  ASSERT_EQ(model->historyReadings[0].size(), 1u) << "no tag row for Monday";
  ASSERT_EQ(model->historyReadings[1].size(), 1u);
  const auto* row = std::get_if<HistoryUserTag>(&model->historyReadings[1][0]);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->date, sunday * 1000);
  EXPECT_EQ(row->tags, (std::vector<std::string>{"RoutineSmoke", "RoutineExercise"}));
  EXPECT_EQ(model->sectionTitle(1), "Jan 05, 2025");
}

TEST_F(HistoryBloodPressureViewModelTest, AnAppendedPageRebuildsTheLastDay) {
  useHistoryType("EXTENDED");
  storeReadings(hourly(60));  // Jan 08 11:00 back to Jan 06 00:00
  auto model = loadedAll();
  ASSERT_EQ(model->historyReadings.size(), 3u);
  EXPECT_EQ(readingCount(model->historyReadings[2]), 14u) << "Jan 06 from 10:00";
  model->loadNextPage();
  model->appendHistoryReadings();
  ASSERT_EQ(model->historyReadings.size(), 3u);
  EXPECT_EQ(readingCount(model->historyReadings[0]), 12u);
  EXPECT_EQ(readingCount(model->historyReadings[1]), 24u);
  EXPECT_EQ(readingCount(model->historyReadings[2]), 24u);
}

// ---- Graph data ----

TEST_F(HistoryBloodPressureViewModelTest, GraphDataFollowsTheHistoryType) {
  const std::vector<Reading> pair = {{kNow - 2 * kHour, 130, 85, 60}, {kNow - kHour, 150, 95, 72}};
  for (const char* type : {"STANDARD", "EXTENDED"}) {
    SCOPED_TRACE(type);
    useHistoryType(type);
    storeReadings(pair);
    auto model =
        std::string(type) == "STANDARD" ? HistoryBloodPressureViewModel::create() : loadedAll();
    const bool extended = std::string(type) == "EXTENDED";
    EXPECT_EQ(model->maximumValue(false), 150);
    EXPECT_EQ(model->minimumValue(false), 85);
    EXPECT_EQ(model->maximumValue(true), 72);
    EXPECT_EQ(model->minimumValue(true), 60);
    EXPECT_EQ(model->highlights(false).size(), extended ? 2u : 4u);
    EXPECT_EQ(model->highlights(true).size(), 2u);
    auto systolic = model->chartEntries(DataSetType::systolic);
    auto pulse = model->chartEntries(DataSetType::pulse);
    auto diastolic = model->chartEntries(DataSetType::diastolic);
    ASSERT_EQ(systolic.size(), 2u);
    EXPECT_EQ(systolic[1]->y, 150);
    EXPECT_EQ(diastolic[0]->y, 85);
    EXPECT_FALSE(diastolic[0]->dataAttributedText());
    EXPECT_FALSE(diastolic[0]->icon);
    if (!extended) {
      EXPECT_FALSE(systolic[0]->dataAttributedText());
      EXPECT_FALSE(systolic[0]->icon);
      EXPECT_FALSE(pulse[0]->dataAttributedText());
      continue;
    }
    ASSERT_TRUE(systolic[1]->dataAttributedText());
    const auto& runs = systolic[1]->dataAttributedText()->runs();
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "Jan 08, 2025 11:00 AM");
    EXPECT_EQ(runs[1].text, "\n");
    EXPECT_EQ(runs[2].text + runs[3].text + runs[4].text, "150/95");
    EXPECT_EQ(runs[2].attributes.foregroundColor, model->readings[1].classificationColor());
    EXPECT_TRUE(systolic[1]->icon);
    ASSERT_TRUE(pulse[1]->dataAttributedText());
    EXPECT_EQ(pulse[1]->dataAttributedText()->runs().size(), 3u);
    EXPECT_EQ(pulse[1]->dataAttributedText()->runs()[2].text, "72");
    EXPECT_FALSE(pulse[1]->icon);
  }
  std::vector<std::pair<int64_t, int64_t>> averages;
  useHistoryType("EXTENDED");
  storeReadings({{kNow - 3 * kHour, 0, 70, 60}});
  auto model = loadedAll();
  auto entries = model->chartEntries(DataSetType::systolic);
  EXPECT_EQ(entries.front()->dataAttributedText()->runs()[2].text, "--");
  model->calculateAverage(true, [&](int64_t s, int64_t d) { averages.emplace_back(s, d); });
  EXPECT_EQ(averages.size(), 1u);
  model->bpReadingsList.clear();
  averages.clear();
  model->calculateAverage(true, [&](int64_t s, int64_t d) { averages.emplace_back(s, d); });
  EXPECT_EQ(averages, (std::vector<std::pair<int64_t, int64_t>>{{0, 0}}));
}

// A database that does not open (a wrong key): empty lists, the notification still posted, and an
// ECG row without its paired reading.
TEST_F(HistoryBloodPressureViewModelTest, AWrongDatabaseKeyGivesEmptyListsAndStillPosts) {
  useHistoryType("STANDARD");
  storeReadings({{kNow - kHour}});
  platform::db::Configuration configuration = platform::db::Configuration::defaultConfiguration();
  configuration.fileURL = configuration.fileURL.parent_path() / "keyed-history.db";
  configuration.registry = vantaline::appRecordRegistry();
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x11));
  platform::db::Configuration::setDefaultConfiguration(configuration);
  storeReadings({{kNow - kHour}});
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x22));
  platform::db::Configuration::setDefaultConfiguration(configuration);
  ASSERT_FALSE(platform::db::Database::open());
  for (auto type : {ReadingFetchType::weekly, ReadingFetchType::all}) {
    auto model = HistoryBloodPressureViewModel::create();
    const int before = posts_;
    model->selectFetchType(type);
    waitForPosts(before + 1);
    EXPECT_TRUE(model->readings.empty());
    EXPECT_TRUE(model->historyReadings.empty());
    EXPECT_FALSE(model->latestReading);
  }
  // An ECG row finds no paired reading and stops nothing.
  vantaline::EKGRecord recording;
  recording.setUuid("ecg-keyed");
  auto row = vantaline::HistoryEKGAndBPCellViewModel::make(recording);
  EXPECT_FALSE(row->associatedBPValue);
  EXPECT_EQ(row->uuid, "ecg-keyed");
}

TEST(HistoryBloodPressureReadingKindTest, TheDeviceDialogLabelKind) {
  BloodPressure plain;
  EXPECT_EQ(vantaline::deviceDialogReadingKind(plain), 3);
  plain.setAtrialFibrillationMode(1);
  EXPECT_EQ(vantaline::deviceDialogReadingKind(plain), 2);
  plain.setMeasurementMode(3);
  EXPECT_EQ(vantaline::deviceDialogReadingKind(plain), 1);
  plain.setMeasurementMode(5);
  EXPECT_EQ(vantaline::deviceDialogReadingKind(plain), 2);
}

TEST(HistoryBloodPressureSortTest, ReadingsSortByLocalTimeKeepingEqualTimesInOrder) {
  // {local time, start date}: the start date names the reading.
  const auto list = [](std::vector<std::pair<int64_t, int64_t>> items) {
    std::vector<BloodPressure> out;
    for (const auto& [local, start] : items) {
      BloodPressure reading;
      reading.setStartDate(start);
      reading.setMeasurementLocalDate(local);
      out.push_back(reading);
    }
    return out;
  };
  const auto starts = [](const std::vector<BloodPressure>& readings) {
    std::vector<int64_t> out;
    for (const auto& r : readings)
      out.push_back(r.startDate());
    return out;
  };
  struct Case {
    std::vector<std::pair<int64_t, int64_t>> items;
    bool newestFirst;
    std::vector<int64_t> expected;
  };
  const std::vector<std::pair<int64_t, int64_t>> mixed = {{5, 1}, {3, 2}, {5, 3}, {7, 4}, {3, 5}};
  for (const auto& c : std::vector<Case>{{mixed, true, {4, 1, 3, 2, 5}},
                                         {mixed, false, {2, 5, 1, 3, 4}},
                                         {{{1, 1}, {1, 2}, {2, 3}}, false, {1, 2, 3}},
                                         {{{1, 1}, {1, 2}, {2, 3}}, true, {3, 1, 2}},
                                         {{}, true, {}}}) {
    auto readings = list(c.items);
    vantaline::HistoryBloodPressureViewModel::sortByLocalDate(readings, c.newestFirst);
    EXPECT_EQ(starts(readings), c.expected);
  }
}

}  // namespace
}  // namespace apptest::historybloodpressureviewmodeltest
