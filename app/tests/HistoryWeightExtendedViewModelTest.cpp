// The extended weight history's data model on the launched app: loading, the two paging
// schemes, the list rows, the sync-error and device questions, notes, deletion and the answer of
// a one-reading upload.
#include <gtest/gtest.h>

#include "base/NotificationExtensions.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/WeightDashboardTestSupport.h"
#include "ui/LastSyncTimestamp.h"
#include "ui/Utilities.h"
#include "vitals/weight/HistoryWeightCompressedViewModel.h"
#include "vitals/weight/HistoryWeightServices.h"

namespace apptest::historyweightextendedviewmodeltest {
namespace {

using vantaline::HistoryWeightCompressedViewModel;
using vantaline::HistoryWeightExtendedViewModel;
using vantaline::HistoryWeightExtendedViewType;
using vantaline::Weight;
using RF = vantaline::ReadingFetchType;

// Two sources of test data: storeHourly writes to the database for tests that go through loading,
// while unstored returns plain objects for tests that fill the model's lists directly.
class HistoryWeightExtendedViewModelTest : public WeightDashboardAppTest {
 protected:
  // `count` readings an hour apart, the newest an hour before now; kg 60 + i % 20.
  static void storeHourly(int count, double measurement = -1) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    // All readings go into one write, so the model never finds a half-filled history.
    ASSERT_TRUE((*database)->write([&] {
      for (int i = 0; i < count; ++i) {
        Weight w;
        w.setStartDate((kNow - kHour * (i + 1)) * 1000);
        w.setTimeZone("0");
        w.updateMeasurementLocalDate();
        // A negative argument selects the varying weights, because 0 must remain usable as a real
        // stored value. With the default, reading 25 weighs 60 + 25 % 20 = 65.
        w.setMeasurement(measurement >= 0 ? measurement : 60 + i % 20);
        (*database)->add(w, platform::db::UpdatePolicy::all);
      }
    }));
  }
  // Oldest first, the reverse of storeHourly's insertion order: with a count of 3 the readings lie
  // 3, 2 and 1 hours before kNow.
  static std::vector<Weight> unstored(int count) {
    std::vector<Weight> list;
    for (int i = 0; i < count; ++i) {
      Weight w;
      w.setStartDate((kNow - kHour * (count - i)) * 1000);
      w.setTimeZone("0");
      w.updateMeasurementLocalDate();
      w.setMeasurement(70);
      list.push_back(w);
    }
    return list;
  }
};

TEST_F(HistoryWeightExtendedViewModelTest, PageSizesFollowTheCountAndThePeriod) {
  // Both inputs matter: 480 readings give 620 by month but 20 for the whole history, and 41 give
  // 10 there but 1 for a custom range. A size above the count, such as 620 for 480, puts
  // everything on one page.
  struct Case {
    RF type;
    int readings;
    int size;
  } cases[] = {{RF::weekly, 120, 50},   {RF::weekly, 240, 70},     {RF::monthly, 400, 100},
               {RF::monthly, 480, 620}, {RF::yearly, 2000, 30999}, {RF::yearly, 1800, 600},
               {RF::all, 41, 10},       {RF::all, 480, 20},        {RF::custom, 41, 1}};
  HistoryWeightCompressedViewModel model;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + "/" + std::to_string(c.readings));
    // One model serves all the cases, so the period and the readings are both replaced before the
    // size is asked for.
    model.readingType = c.type;
    model.weightDataReadings = unstored(c.readings);
    EXPECT_EQ(model.pageSize(), c.size);
  }
}

TEST_F(HistoryWeightExtendedViewModelTest, NeedsMoreReadingsAfterABuild) {
  HistoryWeightCompressedViewModel model;
  model.readingType = RF::weekly;
  // 60 readings in all and 50 of them loaded leaves 10 to fetch, the condition for any "yes"
  // below.
  model.weightDataReadings = unstored(60);
  model.readingsArr = unstored(50);
  model.newCalculatedDataSourceCount = 20;
  EXPECT_TRUE(model.needsMoreReadings()) << "20 new positions < 28, readings left";
  model.newCalculatedDataSourceCount = 28;
  model.dataSourceArray.resize(30);
  EXPECT_FALSE(model.needsMoreReadings()) << "28 added, 30 in all: a screen is filled";
  // The last build still counts 28 new positions, but 5 rows in all do not fill a screen, so more
  // readings are wanted.
  model.dataSourceArray.resize(5);
  EXPECT_TRUE(model.needsMoreReadings());
  // The row count is still 5; having nothing left to load outweighs a short list.
  model.readingsArr = model.weightDataReadings;
  EXPECT_FALSE(model.needsMoreReadings()) << "everything loaded";
}

TEST_F(HistoryWeightExtendedViewModelTest, PagingNewestFirstKeepsTheLoadedPagesInOrder) {
  storeHourly(120);
  // The base class pages 50, 50 and 20; the list keeps newest first, the chart oldest first.
  for (auto type : {HistoryWeightExtendedViewType::list, HistoryWeightExtendedViewType::chart}) {
    HistoryWeightExtendedViewModel base;
    base.viewType = type;
    // Loading puts all 120 readings in readingsArr; resetPagination then cuts that down to the
    // first page.
    base.loadReadings(true);
    ASSERT_EQ(base.readingsArr.size(), 120u);
    base.resetPagination();
    EXPECT_EQ(base.readingsArr.size(), 50u);
    base.paginateReadings();
    EXPECT_EQ(base.readingsArr.size(), 100u);
    base.paginateReadings();
    EXPECT_EQ(base.readingsArr.size(), 120u);
    // The index has moved on once for each page, the one loaded by the reset included.
    EXPECT_EQ(base.pageIndex, 3);
    const bool newestFirst = type == HistoryWeightExtendedViewType::list;
    EXPECT_EQ(base.readingsArr.front().startDate() > base.readingsArr.back().startDate(),
              newestFirst);
  }
  // The screen's model: weekly pages of 50, oldest first, fromDate the oldest loaded day.
  auto model = std::make_shared<HistoryWeightCompressedViewModel>();
  model->readingType = RF::weekly;
  // The observer captures this counter by reference and is removed right after the reload, so only
  // the posts of the reload itself are counted.
  int posts = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      vantaline::notificationname::updateHistoryWeightView(),
      [&](const platform::Notification&) { ++posts; });
  model->reloadReadings();
  platform::NotificationCenter::defaultCenter().removeObserver(token);
  EXPECT_EQ(posts, 1);
  ASSERT_EQ(model->readingsArr.size(), 50u);
  EXPECT_EQ(model->weightDataReadings.size(), 120u);
  EXPECT_EQ(model->readingsArr.back().startDate(), (kNow - kHour) * 1000);
  // The first page holds the 50 newest readings, so its oldest one lies 50 hours back and stands
  // at the front.
  EXPECT_EQ(model->readingsArr.front().startDate(), (kNow - 50 * kHour) * 1000);
  // The rows' list runs the other way from readingsArr: its front is the newest reading.
  EXPECT_EQ(model->historyWeightReadings.front().startDate(), (kNow - kHour) * 1000);
  // Integer division drops the part of the day, so the expected date is the start of the oldest
  // reading's day: 1.7 days becomes 1 day. The readings' time zone is 0, so no offset comes in.
  EXPECT_EQ(model->fromDate.timeIntervalSince1970,
            static_cast<double>((kNow - 50 * kHour) / kDay * kDay));
  model->pageIndex = 0;  // the same page again adds nothing twice
  model->paginateReadings();
  EXPECT_EQ(model->readingsArr.size(), 50u);
}

TEST_F(HistoryWeightExtendedViewModelTest, LoadingLeavesOutWhatTheGraphCannotDraw) {
  // Only the reading of 71 has both body fat and muscle; the first has a muscle value of 0 and the
  // last has neither. The muscle-and-fat chart check below rests on this.
  storeWeights({{70, 25, 0}, {71, 25, 35}, {72}});
  storeHourly(1, 0);  // a reading without a measurement
  HistoryWeightExtendedViewModel model;
  model.loadReadings(true);
  EXPECT_EQ(model.readingsArr.size(), 3u) << "the zero measurement is left out";
  EXPECT_EQ(model.graphViewModel->weightData.size(), 3u);
  // The range is set before loadReadings(false), which goes by these two dates. Ten days cover all
  // four stored readings, the one without a measurement among them.
  model.readingStartDate = platform::Date(static_cast<double>(kNow - 10 * kDay));
  model.readingEndDate = platform::Date(static_cast<double>(kNow));
  model.loadReadings(false);
  EXPECT_EQ(model.readingsArr.size(), 4u) << "a range keeps it";
  model.graphViewType = vantaline::WeightGraphViewType::otherBodyCompositions;
  // Back to true: the zero measurement drops out again although the range dates are still set.
  model.loadReadings(true);
  EXPECT_EQ(model.readingsArr.size(), 3u) << "the list keeps every reading";
  model.viewType = HistoryWeightExtendedViewType::chart;
  model.loadReadings(true);
  ASSERT_EQ(model.readingsArr.size(), 1u) << "the muscle-and-fat chart needs both values";
  EXPECT_EQ(model.readingsArr[0].measurement(), 71);

  // The half second shows that the saved start date keeps its fraction.
  model.setCustomDateRange(platform::Date(1700000000.5), platform::Date(1700086400));
  EXPECT_EQ(vantaline::savedDate("weightHistoryCustomMonthStartDate")->timeIntervalSince1970,
            1700000000.5);
  EXPECT_EQ(vantaline::savedDate("weightHistoryCustomMonthEndDate")->timeIntervalSince1970,
            1700086400);
}

TEST_F(HistoryWeightExtendedViewModelTest, RowsQuestionsAndNotes) {
  HistoryWeightCompressedViewModel model;
  // Readings 0 and 2 share a device name and reading 1 has none. A missing name does not count as
  // a second device; giving reading 1 another name does.
  auto list = unstored(3);
  list[0].setDeviceLocalName("VSC-400");
  list[2].setDeviceLocalName("VSC-400");
  model.historyWeightReadings = list;
  EXPECT_FALSE(model.hasReadingsFromSeveralDevices()) << "one device and a manual reading";
  model.historyWeightReadings[1].setDeviceLocalName("VSC-200");
  EXPECT_TRUE(model.hasReadingsFromSeveralDevices());

  // Changed after its last upload, before the last weight sync: a failed upload.
  model.historyWeightReadings[0].setSyncTimestamp(100);
  // An error needs upload < change < last sync. Here 100 < 200 < 300 holds; with the last sync at
  // 150 the change came later and simply has not had its turn.
  model.historyWeightReadings[0].setUpdatedTimestamp(200);
  platform::UserDefaults::standard()->setInteger(
      300, *vantaline::lastSyncKey(vantaline::VitalDataCategory::weight));
  EXPECT_TRUE(model.hasSyncError({0, 0}));
  platform::UserDefaults::standard()->setInteger(
      150, *vantaline::lastSyncKey(vantaline::VitalDataCategory::weight));
  EXPECT_FALSE(model.hasSyncError({0, 0})) << "no sync since the change";
  // The three readings have rows 0 to 2, so row 3 must be answered with false and not read past
  // the list.
  EXPECT_FALSE(model.hasSyncError({0, 3})) << "past the end";

  // After one call with each flag the path is in the list once, not twice. The next call with
  // false takes it out.
  model.toggleNotesExpanded({0, 1}, false);
  model.toggleNotesExpanded({0, 1}, true);
  EXPECT_EQ(model.expandedNotesCellIndexPaths.size(), 1u);
  model.toggleNotesExpanded({0, 1}, false);
  EXPECT_TRUE(model.expandedNotesCellIndexPaths.empty());
}

TEST_F(HistoryWeightExtendedViewModelTest, UploadAnswerRebuildsTheListBeforeReporting) {
  struct Logged : vantaline::HistoryWeightServices {
    std::vector<std::string> codes;
    void uploadSingleReading(const Weight&,
                             std::function<void(const platform::Dictionary&)>) override {}
    std::string errorMessageKey(const std::string&) override { return ""; }
    void logUploadFailure(const platform::Dictionary& response, const Weight&) override {
      // A response without the key yields a value that is not a string, and it is noted under the
      // fallback code.
      const auto code = response.get("errorCode");
      codes.push_back(code.isString() ? *code.asString() : "UNKNOWN_ERROR_CODE");
    }
    void showDeviceModel(const Weight&, std::function<void()>) override {}
  };
  auto saved = vantaline::HistoryWeightServices::shared();
  auto logged = std::make_shared<Logged>();
  vantaline::HistoryWeightServices::install(logged);
  auto model = std::make_shared<HistoryWeightCompressedViewModel>();
  // Only readingsArr is filled; historyWeightReadings is still empty, so a size of 2 in an answer
  // proves that the list was rebuilt first.
  model->readingsArr = unstored(2);
  std::vector<std::pair<bool, size_t>> answers;
  // The list size is taken at the moment of the answer, which is what makes the order of rebuild
  // and report visible.
  auto record = [&](bool ok) { answers.push_back({ok, model->historyWeightReadings.size()}); };
  const Weight reading = model->readingsArr[0];
  HistoryWeightCompressedViewModel::handleUploadResponse(
      platform::Dictionary{{"success", platform::Value(true)}}, model, reading, record);
  HistoryWeightCompressedViewModel::handleUploadResponse(
      platform::Dictionary{{"success", platform::Value(false)}}, model, reading, record);
  HistoryWeightCompressedViewModel::handleUploadResponse(platform::Dictionary{}, {}, reading,
                                                         record);
  EXPECT_TRUE(answers.empty()) << "answers come on the main queue";
  // Runs the queued main-queue work, after which all three answers are in, in the order of the
  // calls.
  app().settle();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0], std::make_pair(true, size_t{2})) << "rebuilt before it is reported";
  EXPECT_FALSE(answers[1].first);
  EXPECT_FALSE(answers[2].first) << "a model gone gives false";
  // The second call's response has no errorCode, hence the fallback. The third call had no model
  // and leaves no entry.
  EXPECT_EQ(logged->codes, std::vector<std::string>{"UNKNOWN_ERROR_CODE"})
      << "only the failure of a live model is logged";
  vantaline::HistoryWeightServices::install(saved);
}

}  // namespace
}  // namespace apptest::historyweightextendedviewmodeltest
