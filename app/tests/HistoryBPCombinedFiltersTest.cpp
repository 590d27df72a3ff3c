// The COMPRESSED readings list of the launched app with the nocturnal check box and the morning
// or evening filter both in use, chosen in either order, and the check box cleared again: the
// rows shown are always the readings that pass every filter that is on, no fewer and no more.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "history/CustomHistoryDateSelectionView.h"
#include "history/HistoryExtendedHeaderView.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "tests/AppTestSupport.h"
#include "tests/HistoryBPExtendedScreenTestSupport.h"
#include "ui/CustomDropDownPickerView.h"
#include "vitals/bloodpressure/history/HistoryBPExtendedReadingTableHeaderView.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"

namespace apptest::historybpcombinedfilterstest {
namespace {

// One reading of the day before now (Tue 2025-01-07, UTC) at the hour, nocturnal or not.
struct DayReading {
  // Counted in UTC, 0 to 23. It also sets the systolic value (100 + hour), so the four stored
  // readings differ in value as well as in time.
  int hour;
  bool nocturnal;
};

// Hour 3 and 23 nocturnal, 9 and 18 taken in the day; two of each half of the day.
const std::vector<DayReading> kReadings = {{3, true}, {9, false}, {18, false}, {23, true}};

enum class Step { nocturnalOn, nocturnalOff, morning, evening };

// One row of the table at the end: the steps run in the order given, and only the list after the
// last step is compared.
struct FilterCase {
  const char* what;
  std::vector<Step> steps;
  std::vector<int> hours;  // the rows shown at the end, newest first
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FilterCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FilterCase& c, std::ostream* os) {
  *os << c.what;
}

class HistoryBPCombinedFiltersTest : public HistoryBPExtendedScreenAppTest,
                                     public ::testing::WithParamInterface<FilterCase> {
 protected:
  void SetUp() override {
    HistoryBPExtendedScreenAppTest::SetUp();
    useHistoryType("COMPRESSED");
  }

  // Has to run before the screen is opened, which then loads these readings from the database.
  static void storeDay() {
    // kNow % kDay is the time since midnight UTC, so taking it off gives today's 00:00, and one
    // more day off gives yesterday's.
    const int64_t dayStart = kNow - kNow % kDay - kDay;
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (const auto& r : kReadings) {
        vantaline::BloodPressure reading;
        reading.setStartDate((dayStart + r.hour * kHour) * 1000);
        reading.setTimeZone("0");
        reading.updateMeasurementLocalDate();
        reading.setSystolic(100 + r.hour);
        reading.setDiastolic(70);
        reading.setPulse(60);
        reading.setMeasurementMode(r.nocturnal ? 2 : 0);
        (*database)->add(reading, platform::db::UpdatePolicy::all);
      }
    }));
  }

  // Hands the row straight to the picker's delegate method instead of scrolling the wheel. The app
  // is settled first, so that the picker is in a window by the time that is checked.
  void chooseFilterRow(int row) {
    auto picker = screen_->headerView->morningEveningDropdownButton();
    ASSERT_TRUE(picker && picker->customSelectionPicker);
    app().settle();
    ASSERT_TRUE(picker->window()) << "the picker is shown";
    picker->didSelectRow(*picker->customSelectionPicker, row, 0);
    settleRunLoop(app(), 1);
  }

  // A tap toggles the box, so its state must differ from the wanted one beforehand; otherwise the
  // tap would switch the filter the wrong way.
  void tapNocturnal(bool on) {
    auto& box = screen_->bloodPressureHeaderView->nocturnalReadingButton;
    ASSERT_TRUE(box);
    ASSERT_NE(box->isSelected(), on);
    ASSERT_TRUE(app().tap(box)) << "the nocturnal check box is shown on the list";
    settleRunLoop(app(), 1);
    ASSERT_EQ(box->isSelected(), on);
  }

  // Set by the test body from openLoaded(); both helpers above dereference it, so they can't be
  // called earlier.
  std::shared_ptr<vantaline::HistoryBPExtendedViewController> screen_;
};

TEST_P(HistoryBPCombinedFiltersTest, TheListShowsTheReadingsOfEveryFilterThatIsOn) {
  const auto& c = GetParam();
  storeDay();
  screen_ = openLoaded();
  ASSERT_TRUE(screen_);
  auto model = screen_->compressedModel();
  ASSERT_TRUE(model);
  ASSERT_TRUE(app().tap(screen_->customDateSelectionView->weeklyButton));
  settleRunLoop(app(), 1);
  ASSERT_EQ(model->fetchType, vantaline::ReadingFetchType::weekly);
  // Turns the screen from the chart to the list, where the nocturnal box and the picker are used.
  screen_->headerDidToggleChartList();
  app().settle();
  ASSERT_TRUE(screen_->isListSideShown());
  for (const auto step : c.steps) {
    switch (step) {
      case Step::nocturnalOn:
      case Step::nocturnalOff:
        tapNocturnal(step == Step::nocturnalOn);
        break;
      case Step::morning:
      case Step::evening:
        // Row 1 of the picker is morning and row 2 is evening.
        chooseFilterRow(step == Step::morning ? 1 : 2);
        break;
    }
    // A failed ASSERT in a helper returns from that helper alone, so the loop has to stop here
    // itself.
    if (HasFatalFailure())
      return;
  }
  // The start dates are in milliseconds: 23:00 gives 82,800 seconds into the day, and 82,800 /
  // 3600 = 23. The order is kept, so the comparison also proves newest first.
  std::vector<int> hours;
  for (const auto& reading : model->historyBPReadings)
    hours.push_back(static_cast<int>((reading.startDate() / 1000 % kDay) / kHour));
  EXPECT_EQ(hours, c.hours);
  // The table shows those rows.
  auto& table = *screen_->readingsTableView;
  table.layoutIfNeeded();
  EXPECT_EQ(table.numberOfRowsInSection(0), static_cast<int>(c.hours.size()));
  picture(*navigation_->view(), std::string("CombinedFilters-") + c.what);
}

// Nocturnal passes 3 and 23, morning passes 3 and 9, evening passes 18 and 23. Two filters leave
// what both pass, so morning with nocturnal leaves 3; clearing the box brings back the rest of the
// half day still chosen.
INSTANTIATE_TEST_SUITE_P(
    Compressed,
    HistoryBPCombinedFiltersTest,
    ::testing::Values(
        FilterCase{"morning then nocturnal", {Step::morning, Step::nocturnalOn}, {3}},
        FilterCase{"nocturnal then morning", {Step::nocturnalOn, Step::morning}, {3}},
        FilterCase{"evening then nocturnal", {Step::evening, Step::nocturnalOn}, {23}},
        FilterCase{"nocturnal, evening, nocturnal cleared",
                   {Step::nocturnalOn, Step::evening, Step::nocturnalOff},
                   {23, 18}},
        FilterCase{"morning, nocturnal, nocturnal cleared",
                   {Step::morning, Step::nocturnalOn, Step::nocturnalOff},
                   {9, 3}},
        FilterCase{"nocturnal alone", {Step::nocturnalOn}, {23, 3}},
        FilterCase{"nocturnal cleared", {Step::nocturnalOn, Step::nocturnalOff}, {23, 18, 9, 3}}),
    [](const ::testing::TestParamInfo<FilterCase>& info) {
      // The index is used because GoogleTest allows no spaces or commas in a test name, and the
      // case descriptions have both.
      return "Case" + std::to_string(info.index);
    });

}  // namespace
}  // namespace apptest::historybpcombinedfilterstest
