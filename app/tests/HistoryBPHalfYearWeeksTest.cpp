// The six-month blood-pressure graph of the launched app: each week of the axis starts at
// midnight on the week's first day, so a reading late on a Saturday and one early on the next
// Sunday each have a point, in their own weeks.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

#include "history/CustomHistoryDateSelectionView.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/Button.h"
#include "tests/AppTestSupport.h"
#include "tests/HistoryBPExtendedScreenTestSupport.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"

namespace apptest::historybphalfyearweekstest {
namespace {

using RF = vantaline::ReadingFetchType;
using vantaline::DataSetType;

constexpr int64_t kDay = 86'400;

class HistoryBPHalfYearWeeksTest : public HistoryBPExtendedScreenAppTest {
 protected:
  void SetUp() override {
    HistoryBPExtendedScreenAppTest::SetUp();
    useHistoryType("COMPRESSED");
    // A London phone in winter (GMT), its weeks starting on Sunday.
    platform::TimeZone::setDefault(platform::TimeZone::create("Europe/London"));
    platform::Locale::setCurrent(platform::Locale("en_US"));
  }
  void TearDown() override {
    platform::Locale::setCurrent(std::nullopt);
    HistoryBPExtendedScreenAppTest::TearDown();
  }

  static void storeReadings(const std::vector<std::pair<int64_t, int64_t>>& secondsAndSystolic) {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      for (const auto& [seconds, systolic] : secondsAndSystolic) {
        vantaline::BloodPressure reading;
        reading.setStartDate(seconds * 1000);
        reading.setTimeZone("0");
        reading.updateMeasurementLocalDate();
        reading.setSystolic(systolic);
        reading.setDiastolic(80);
        reading.setPulse(60);
        (*database)->add(reading, platform::db::UpdatePolicy::all);
      }
    }));
  }

  std::shared_ptr<vantaline::HistoryBloodPressureCompressedViewModel> showSixMonths() {
    screen_ = openLoaded();
    EXPECT_TRUE(screen_);
    if (!screen_)
      return nullptr;
    EXPECT_TRUE(app().tap(screen_->customDateSelectionView->halfYearlyButton));
    settleRunLoop(app(), 1);
    auto model = std::dynamic_pointer_cast<vantaline::HistoryBloodPressureCompressedViewModel>(
        screen_->viewModel);
    EXPECT_TRUE(model);
    if (model) {
      EXPECT_EQ(model->fetchType, RF::halfYearly);
    }
    return model;
  }

  std::shared_ptr<vantaline::HistoryBPExtendedViewController> screen_;
};

struct WeekPoint {
  int64_t weekStart;  // local midnight of the week's Sunday, seconds
  int64_t reading;    // the reading's time, seconds
  double systolic;
};

// Saturday 4 January 2025 at 22:00 and Sunday 5 January at 02:00, both GMT: two points, each
// on the key of its own week, at midnight of that week's Sunday.
TEST_F(HistoryBPHalfYearWeeksTest, ALateSaturdayAndAnEarlySundayEachHaveTheirWeek) {
  const int64_t saturday = 1736028000;  // Sat 2025-01-04 22:00 GMT
  const int64_t sunday = 1736042400;    // Sun 2025-01-05 02:00 GMT
  storeReadings({{saturday, 120}, {sunday, 130}});
  auto model = showSixMonths();
  ASSERT_TRUE(model);
  const std::vector<WeekPoint> expected = {
      {1736035200 - 7 * kDay, saturday, 120},  // the week from Sun 29 December
      {1736035200, sunday, 130},               // the week from Sun 5 January
  };
  const auto& entries = model->sysChartDataEntries;
  ASSERT_EQ(entries.size(), expected.size()) << "one point a week";
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const auto* data = entries[i]->dataList();
    ASSERT_TRUE(data);
    const auto reading = std::any_cast<vantaline::BloodPressure>(data->at(2));
    EXPECT_EQ(reading.startDate() / 1000, expected[i].reading);
    EXPECT_EQ(entries[i]->y, expected[i].systolic);
    const auto index = static_cast<size_t>(entries[i]->x);
    ASSERT_LT(index, model->dataSourceArray.size());
    const auto* key = std::get_if<vantaline::ReadingDate>(&model->dataSourceArray[index]);
    ASSERT_TRUE(key);
    EXPECT_EQ(static_cast<int64_t>(key->date.timeIntervalSince1970), expected[i].weekStart);
  }
  picture(*navigation_->view(), "CompressedSixMonthsSaturdaySunday");
}

// A reading in a week's very last second, Saturday 23:59:59, is that week's point.
TEST_F(HistoryBPHalfYearWeeksTest, AReadingInAWeeksLastSecondIsThatWeeksPoint) {
  const int64_t lastSecond = 1736035199;  // Sat 2025-01-04 23:59:59 GMT
  const int64_t sunday = 1736042400;      // Sun 2025-01-05 02:00 GMT
  storeReadings({{lastSecond, 125}, {sunday, 130}});
  auto model = showSixMonths();
  ASSERT_TRUE(model);
  const auto& entries = model->sysChartDataEntries;
  ASSERT_EQ(entries.size(), 2u) << "one point a week";
  const auto* data = entries[0]->dataList();
  ASSERT_TRUE(data);
  EXPECT_EQ(std::any_cast<vantaline::BloodPressure>(data->at(2)).startDate() / 1000, lastSecond);
  EXPECT_EQ(entries[0]->y, 125);
  EXPECT_EQ(entries[1]->y, 130);
}

}  // namespace
}  // namespace apptest::historybphalfyearweekstest
