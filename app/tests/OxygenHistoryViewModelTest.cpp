// The blood-oxygen history view model in Tokyo time: paging of the fetched readings, the stored
// period choice, the value range, the visible window, the graph's buckets and x positions, the
// chart entries with their averages, colours and tooltips, the segment cut, the shared graph
// helpers, and the night-time usage instructions.
#include <gtest/gtest.h>

#include <ctime>

#include "base/NotificationExtensions.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Screen.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/WQFonts.h"
#include "vitals/oxygen/DuskletUsageInstructionsViewModel.h"
#include "vitals/oxygen/HistoryBloodOxygenViewModel.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"

namespace apptest {
namespace {

using namespace vantaline;
using platform::Date;
using RF = ReadingFetchType;

constexpr int kTokyo = 32400;

// A reading taken at that Tokyo wall time (seconds and milliseconds optional).
BloodOxygen reading(int year,
                    int month,
                    int day,
                    int hour,
                    int minute,
                    int64_t oxygen,
                    int64_t pulse = 70,
                    int second = 0,
                    int millisecond = 0) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  const int64_t wall = static_cast<int64_t>(timegm(&parts)) * 1000 + millisecond;
  BloodOxygen r;
  r.setStartDate(wall - kTokyo * 1000LL);
  r.setTimeZone(std::to_string(kTokyo));
  r.updateMeasurementLocalDate();
  r.setOxygenLevel(oxygen);
  r.setPulse(pulse);
  return r;
}

class OxygenHistoryViewModelTest : public VitalDataTest {
 protected:
  void SetUp() override {
    VitalDataTest::SetUp();
    model_ = HistoryBloodOxygenViewModel::create();
  }
  void TearDown() override {
    model_.reset();
    VitalDataTest::TearDown();
  }
  void store(BloodOxygen r) {
    ASSERT_TRUE(database_->write([&] { database_->add(r, platform::db::UpdatePolicy::all); }));
  }
  // Loads the readings as a fetch would, for the period.
  void load(RF type, std::vector<BloodOxygen> list) {
    model_->fetchType = type;
    model_->readings = std::move(list);
    model_->resetPaging();
    while (model_->readings.size() != model_->boReadingsList.size())
      model_->loadNextPage();
  }
  // The positions as texts: a bucket in the period's bucket pattern at its offset, "-" a spacer.
  std::vector<std::string> positions(OxygenGraphType type = OxygenGraphType::bloodOxygen) {
    model_->buildPositions(type);
    std::vector<std::string> out;
    for (const auto& p : model_->dataSourceArray) {
      if (const auto* d = std::get_if<ReadingDate>(&p))
        out.push_back(dateString(d->date, d->timeZone, "en-US",
                                 model_->fetchType == RF::all ? "MMM dd HH" : "MMM dd, yyyy"));
      else
        out.push_back("-");
    }
    return out;
  }
  std::vector<std::vector<double>> segmentsX(OxygenGraphType type) {
    model_->buildPositions(type);
    std::vector<std::vector<double>> out;
    for (const auto& segment : model_->chartSegments(type)) {
      out.emplace_back();
      for (const auto& entry : segment)
        out.back().push_back(entry->x);
    }
    return out;
  }

  std::shared_ptr<HistoryBloodOxygenViewModel> model_;
};

TEST_F(OxygenHistoryViewModelTest, WithNoReadingsNothingIsLoaded) {
  int posts = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      notificationname::updateHistoryOxygenView(), platform::Value(), nullptr,
      [&](const platform::Notification& n) {
        ++posts;
        EXPECT_TRUE(n.object.isObject());
      });
  model_->selectPeriod(RF::all);
  waitForWrites();
  platform::RunLoop::main().runUntilIdle();
  platform::NotificationCenter::defaultCenter().removeObserver(token);
  EXPECT_EQ(posts, 1);
  EXPECT_TRUE(model_->boReadingsList.empty());
  EXPECT_TRUE(model_->readings.empty());
  EXPECT_TRUE(model_->historyBOReadings.empty());
  EXPECT_EQ(model_->pageIndex, 0);
  EXPECT_FALSE(model_->needsNextPage());
  EXPECT_FALSE(model_->latestReading);
  EXPECT_EQ(model_->minimumValue(OxygenGraphType::pulse), 0);
  EXPECT_EQ(model_->maximumValue(OxygenGraphType::bloodOxygen), 0);
  const auto [first, last] = model_->visibleReadingDates(0, 5, OxygenGraphType::bloodOxygen);
  EXPECT_EQ(first, (ReadingDate{Date::now(), kTokyo}));
  EXPECT_EQ(last, first);
  EXPECT_EQ(model_->scrollIndex(0), 0);
}

TEST_F(OxygenHistoryViewModelTest, PeriodsAreStoredAndPagesLoadNewestFirst) {
  const std::pair<RF, int64_t> choices[] = {
      {RF::all, 5}, {RF::weekly, 2}, {RF::monthly, 3}, {RF::yearly, 6}};
  for (const auto& [type, raw] : choices) {
    model_->selectPeriod(type);
    EXPECT_EQ(platform::UserDefaults::standard()->integerForKey("oxygenHistorySelectedGraphChoice"),
              raw);
  }
  for (int i = 0; i < 25; ++i)
    store(reading(2023, 11, 1 + i / 4, 6 * (i % 4), 0, 90 + i % 5));
  store(reading(2023, 11, 14, 9, 0, 99));
  ASSERT_TRUE(database_->write([&] {
    database_->objects<BloodOxygen>().sorted("startDate", false).first()->setIsDeleted(true);
  }));
  model_->selectPeriod(RF::all);
  waitForWrites();
  platform::RunLoop::main().runUntilIdle();
  ASSERT_EQ(model_->boReadingsList.size(), 25u) << "not the deleted one";
  EXPECT_EQ(model_->readings.size(), 10u);
  EXPECT_EQ(model_->historyBOReadings.size(), 10u);
  EXPECT_EQ(model_->historyBOReadings.front().startDate(),
            model_->boReadingsList.front().startDate());
  EXPECT_EQ(model_->readings.back().startDate(), model_->boReadingsList.front().startDate())
      << "oldest first";
  ASSERT_TRUE(model_->latestReading);
  EXPECT_EQ(model_->latestReading->startDate(), model_->boReadingsList.front().startDate());
  EXPECT_TRUE(model_->needsNextPage());
  model_->loadNextPage();
  EXPECT_EQ(model_->readings.size(), 20u);
  model_->loadNextPage();
  EXPECT_EQ(model_->readings.size(), 25u);
  EXPECT_EQ(model_->readings.front().startDate(), model_->boReadingsList.back().startDate());
  model_->loadNextPage();
  EXPECT_EQ(model_->readings.size(), 25u) << "a page past the end adds nothing";
  EXPECT_EQ(model_->pageIndex, 4);
  EXPECT_FALSE(model_->needsNextPage());
}

TEST_F(OxygenHistoryViewModelTest, ValueRangeAndReadingsPerScreen) {
  load(RF::weekly, {reading(2023, 11, 1, 8, 0, 0, 72), reading(2023, 11, 2, 8, 0, 95, 80),
                    reading(2023, 11, 3, 8, 0, 91, 0)});
  EXPECT_EQ(model_->minimumValue(OxygenGraphType::bloodOxygen), 91);
  EXPECT_EQ(model_->minimumValue(OxygenGraphType::pulse), 72);
  EXPECT_EQ(model_->maximumValue(OxygenGraphType::bloodOxygen), 95);
  EXPECT_EQ(model_->maximumValue(OxygenGraphType::pulse), 80);

  platform::ui::DeviceProfile phone = *platform::ui::DeviceProfile::named("phone");
  phone.size = {390, 844};
  platform::ui::Screen::main().apply(phone);
  EXPECT_EQ(model_->readingsPerScreen(), 3);
  std::vector<BloodOxygen> twelve;
  for (int i = 0; i < 12; ++i)
    twelve.push_back(reading(2023, 11, 1 + i, 8, 0, 95));
  load(RF::weekly, twelve);
  EXPECT_EQ(model_->readingsPerScreen(), 4);
}

TEST_F(OxygenHistoryViewModelTest, TheVisibleWindowSetsTheRange) {
  model_->fetchType = RF::all;
  const ReadingDate nine{Date(1'699'952'400.0 - kTokyo), kTokyo};    // 2023-11-14 09:00 local
  const ReadingDate eleven{Date(1'699'959'600.0 - kTokyo), kTokyo};  // 11:00 local
  model_->updateReadingDates(nine, eleven);
  EXPECT_EQ(model_->readingStartDate, nine.date);
  EXPECT_EQ(model_->readingEndDate, Date(1'700'006'399.0 - kTokyo)) << "23:59:59 of that day";

  model_->fetchType = RF::weekly;
  model_->updateReadingDates(nine, eleven);
  EXPECT_EQ(model_->readingEndDate, Date(1'699'959'600.0 - kTokyo + 86'399));

  // Spacers are stepped over towards the buckets.
  load(RF::weekly, {reading(2023, 1, 1, 8, 0, 95), reading(2023, 6, 1, 8, 0, 95)});
  model_->buildPositions(OxygenGraphType::bloodOxygen);
  ASSERT_EQ(model_->dataSourceArray.size(), 5u);
  const auto [first, last] = model_->visibleReadingDates(2, 3, OxygenGraphType::bloodOxygen);
  EXPECT_EQ(first, *readingDateAt(model_->dataSourceArray, 4));
  EXPECT_EQ(last, *readingDateAt(model_->dataSourceArray, 0));
  // A time within the gap before 1 June: the index after the bucket before the spacers, less
  // the visible positions and 1.
  const int64_t june = model_->readings.back().measurementLocalDate();
  EXPECT_EQ(model_->scrollIndex(june - 9 * 3'600'000), 1 - 7 - 1);
  EXPECT_EQ(model_->scrollIndex(june + 1), 5);
}

TEST_F(OxygenHistoryViewModelTest, BucketsAndPositions) {
  struct Case {
    const char* name;
    RF type;
    std::vector<BloodOxygen> readings;
    std::vector<std::string> expected;
  };
  const std::vector<std::string> months{"Jan 01, 2023", "Feb 01, 2023", "Mar 01, 2023",
                                        "Apr 01, 2023"};
  const Case cases[] = {
      {"week, 1 and 5 March",
       RF::weekly,
       {reading(2023, 3, 1, 8, 0, 95), reading(2023, 3, 5, 19, 0, 96)},
       {"Mar 01, 2023", "Mar 02, 2023", "Mar 03, 2023", "Mar 04, 2023", "Mar 05, 2023"}},
      {"week, January and June",
       RF::weekly,
       {reading(2023, 1, 1, 8, 0, 95), reading(2023, 6, 1, 8, 0, 95)},
       {"Jan 01, 2023", "-", "-", "-", "Jun 01, 2023"}},
      {"day, 09:15 and 11:40",
       RF::all,
       {reading(2023, 3, 1, 9, 15, 95), reading(2023, 3, 1, 11, 40, 95)},
       {"Mar 01 09", "Mar 01 10", "Mar 01 11"}},
      {"day, 40 days apart",
       RF::all,
       {reading(2023, 3, 1, 9, 15, 95), reading(2023, 4, 10, 9, 15, 95)},
       {"Mar 01 09", "-", "-", "-", "-", "-", "-", "Apr 10 09"}},
      {"month, two years apart",
       RF::monthly,
       {reading(2021, 3, 1, 9, 0, 95), reading(2023, 3, 1, 9, 0, 95)},
       {"Mar 01, 2021", "-", "-", "-", "-", "-", "-", "Mar 01, 2023"}},
      {"year, January and April",
       RF::yearly,
       {reading(2023, 1, 5, 9, 0, 95), reading(2023, 4, 20, 9, 0, 95)},
       months},
      {"year, 2018 and 2023",
       RF::yearly,
       {reading(2018, 1, 5, 9, 0, 95), reading(2023, 4, 20, 9, 0, 95)},
       {"Jan 01, 2018", "-", "-", "-", "-", "-", "-", "Apr 01, 2023"}},
      {"three long gaps",
       RF::weekly,
       {reading(2022, 1, 1, 8, 0, 95), reading(2022, 6, 1, 8, 0, 95),
        reading(2023, 1, 1, 8, 0, 95)},
       {"Jan 01, 2022", "-", "-", "-", "Jun 01, 2022", "-", "-", "-", "Jan 01, 2023"}},
      {"one reading", RF::monthly, {reading(2023, 3, 1, 8, 0, 95)}, {"Mar 01, 2023"}},
      {"two in one bucket",
       RF::weekly,
       {reading(2023, 3, 1, 20, 0, 95), reading(2023, 3, 1, 8, 0, 95)},
       {"Mar 01, 2023"}},
      {"nothing of a value", RF::weekly, {reading(2023, 3, 1, 8, 0, 0)}, {}},
      {"daily", RF::daily, {reading(2023, 3, 1, 8, 0, 95)}, {}},
      {"custom", RF::custom, {reading(2023, 3, 1, 8, 0, 95)}, {}},
      {"half a year", RF::halfYearly, {reading(2023, 3, 1, 8, 0, 95)}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.type, c.readings);
    EXPECT_EQ(positions(), c.expected);
  }

  // The month period fills every day from 1 January to 1 June.
  load(RF::monthly, {reading(2023, 1, 1, 8, 0, 95), reading(2023, 6, 1, 8, 0, 95)});
  const auto everyDay = positions();
  EXPECT_EQ(everyDay.size(), 152u);
  EXPECT_EQ(everyDay.back(), "Jun 01, 2023");

  // A bucket's date and offset come from its earlier reading.
  load(RF::weekly, {reading(2023, 3, 1, 20, 0, 95), reading(2023, 3, 1, 8, 0, 95)});
  const auto buckets = model_->bucketDates(OxygenGraphType::bloodOxygen);
  ASSERT_EQ(buckets.size(), 1u);
  EXPECT_EQ(buckets[0], (ReadingDate{Date(1'677'628'800.0 - kTokyo), kTokyo}));

  // Only the pulse counts a reading without an oxygen level.
  load(RF::weekly, {reading(2023, 3, 1, 8, 0, 0, 70)});
  EXPECT_TRUE(positions(OxygenGraphType::bloodOxygen).empty());
  EXPECT_EQ(positions(OxygenGraphType::pulse).size(), 1u);

  EXPECT_FALSE(containsReadingDate({kGraphSpacer, kGraphSpacer}, buckets[0]));
  EXPECT_TRUE(containsReadingDate({kGraphSpacer, buckets[0]}, buckets[0]));
  EXPECT_FALSE(containsReadingDate({ReadingDate{buckets[0].date, 0}}, buckets[0]));
  EXPECT_EQ(graphDateFormat(RF::all), "yyyy-MM-dd HH Z");
  EXPECT_EQ(graphDateFormat(RF::weekly), "MMM dd, yyyy");
  EXPECT_EQ(graphDateFormat(RF::yearly), "MMM yyyy");
}

TEST_F(OxygenHistoryViewModelTest, EntriesAverageTheirBucketWithColourAndTooltip) {
  using platform::charts::ChartEntry;
  auto tooltipOf = [](const ChartEntry& e) {
    return std::any_cast<platform::graphics::AttributedString>((*e.dataList())[0]);
  };
  auto valueColourOf = [&](const ChartEntry& e) {
    return tooltipOf(e).runs().back().attributes.foregroundColor;
  };
  const auto green = colorFromHexString("#80C029", 1);
  const auto orange = colorFromHexString("#FF6B00", 1);

  load(RF::all, {reading(2023, 3, 1, 10, 5, 97), reading(2023, 3, 1, 10, 40, 95)});
  segmentsX(OxygenGraphType::bloodOxygen);
  ASSERT_EQ(model_->oxygenChartDataEntries.size(), 1u);
  const auto& entry = *model_->oxygenChartDataEntries[0];
  EXPECT_EQ(entry.x, 0);
  EXPECT_EQ(entry.y, 96);
  EXPECT_EQ(tooltipOf(entry).string(), "10:00 AM - 10:59 AM\nAVG - 96%");
  EXPECT_EQ(valueColourOf(entry), green);
  const auto& payload = *entry.dataList();
  EXPECT_EQ(std::any_cast<double>(payload[1]), 0);
  EXPECT_EQ(std::any_cast<BloodOxygen>(payload[2]).oxygenLevel(), 95) << "the bucket's last";
  EXPECT_EQ(std::any_cast<OxygenDataSetType>(payload[3]), OxygenDataSetType::bloodOxygen);
  ASSERT_TRUE(entry.icon);

  // Below 90 is orange only when a latest reading is stored.
  load(RF::all, {reading(2023, 3, 1, 10, 5, 88)});
  segmentsX(OxygenGraphType::bloodOxygen);
  EXPECT_EQ(tooltipOf(*model_->oxygenChartDataEntries[0]).string(), "10:05 AM\n88%");
  EXPECT_EQ(valueColourOf(*model_->oxygenChartDataEntries[0]), green);
  store(reading(2023, 3, 1, 10, 5, 88));
  segmentsX(OxygenGraphType::bloodOxygen);
  EXPECT_EQ(valueColourOf(*model_->oxygenChartDataEntries[0]), orange);

  // 89.5 rounds away from zero.
  load(RF::all, {reading(2023, 3, 1, 10, 5, 89), reading(2023, 3, 1, 10, 6, 90)});
  segmentsX(OxygenGraphType::bloodOxygen);
  EXPECT_EQ(model_->oxygenChartDataEntries[0]->y, 90);
  EXPECT_EQ(valueColourOf(*model_->oxygenChartDataEntries[0]), green);

  // Pulse: no per-cent sign, readings without a pulse left out.
  load(RF::weekly, {reading(2023, 3, 1, 10, 5, 95, 71), reading(2023, 3, 1, 11, 0, 95, 72),
                    reading(2023, 3, 1, 12, 0, 95, 0), reading(2023, 3, 2, 12, 0, 95, 0)});
  EXPECT_EQ(segmentsX(OxygenGraphType::pulse), (std::vector<std::vector<double>>{{0}}));
  ASSERT_EQ(model_->pulseChartDataEntries.size(), 1u);
  EXPECT_EQ(model_->pulseChartDataEntries[0]->y, 72);
  EXPECT_EQ(tooltipOf(*model_->pulseChartDataEntries[0]).string(), "Mar 01, 2023\nAVG - 72");
  EXPECT_EQ(std::any_cast<OxygenDataSetType>((*model_->pulseChartDataEntries[0]->dataList())[3]),
            OxygenDataSetType::pulse);

  // A reading at its hour's first millisecond counts in that hour, one at a month's last second
  // in that month.
  load(RF::all, {reading(2023, 3, 1, 10, 0, 93, 70, 0, 0)});
  segmentsX(OxygenGraphType::bloodOxygen);
  ASSERT_EQ(model_->oxygenChartDataEntries.size(), 1u);
  EXPECT_EQ(model_->oxygenChartDataEntries[0]->y, 93);
  load(RF::yearly, {reading(2023, 1, 31, 23, 59, 94, 70, 59, 500)});
  segmentsX(OxygenGraphType::bloodOxygen);
  ASSERT_EQ(model_->oxygenChartDataEntries.size(), 1u);
  EXPECT_EQ(tooltipOf(*model_->oxygenChartDataEntries[0]).string(), "Jan 2023\n94%");
}

TEST_F(OxygenHistoryViewModelTest, SegmentsSplitAtLongGaps) {
  using Segments = std::vector<std::vector<double>>;
  load(RF::weekly, {});
  EXPECT_EQ(segmentsX(OxygenGraphType::bloodOxygen), Segments{{}});
  EXPECT_TRUE(model_->oxygenChartDataEntries.empty());

  load(RF::weekly, {reading(2023, 3, 1, 8, 0, 95), reading(2023, 3, 2, 8, 0, 95),
                    reading(2023, 3, 3, 8, 0, 95)});
  EXPECT_EQ(segmentsX(OxygenGraphType::bloodOxygen), (Segments{{0, 1, 2}}));

  // 1 and 2 January, then 30 June: [1 Jan, 2 Jan], [2 Jan, 30 Jun].
  load(RF::weekly, {reading(2023, 1, 1, 8, 0, 95), reading(2023, 1, 2, 8, 0, 95),
                    reading(2023, 6, 30, 8, 0, 95)});
  EXPECT_EQ(segmentsX(OxygenGraphType::bloodOxygen), (Segments{{0, 1}, {1, 5}}));

  // A, B, C, D with only B to C long: [A, B], [B, C], [C, D].
  load(RF::weekly, {reading(2022, 1, 1, 8, 0, 95), reading(2022, 1, 2, 8, 0, 95),
                    reading(2022, 6, 1, 8, 0, 95), reading(2022, 6, 2, 8, 0, 95)});
  EXPECT_EQ(segmentsX(OxygenGraphType::bloodOxygen), (Segments{{0, 1}, {1, 5}, {5, 6}}));

  // A, B, C with both gaps long: [A], [A, B, C].
  load(RF::weekly, {reading(2021, 1, 1, 8, 0, 95), reading(2021, 6, 1, 8, 0, 95),
                    reading(2022, 1, 1, 8, 0, 95)});
  EXPECT_EQ(segmentsX(OxygenGraphType::bloodOxygen), (Segments{{0}, {0, 4, 8}}));
}

TEST_F(OxygenHistoryViewModelTest, SharedTextsAndInstructions) {
  const auto text = colorFromHexString("#0A1F44", 1);
  EXPECT_EQ(oxygenValueText(0, false, text, WQFonts::latoBold18()).string(), "--");
  EXPECT_EQ(oxygenValueText(97, false, text, WQFonts::latoBold18()).string(), "97%");
  EXPECT_EQ(oxygenValueText(64, true, text, WQFonts::latoBold18()).string(), "64");
  const std::string dateTime = readingDateTimeText(kTokyo, 1'699'992'000'999);
  // One line: the day and its time joined as the language joins them.
  EXPECT_EQ(dateTime.substr(0, 14), "Nov 15, 2023, ");
  EXPECT_NE(dateTime.find("5:00"), std::string::npos) << dateTime;

  auto line = makeChartLimitLine(95, "#C9CBCF", true);
  EXPECT_EQ(line->label, "95.0");
  EXPECT_EQ(line->lineWidth, 0.5);
  EXPECT_EQ(line->xOffset, 0);
  EXPECT_EQ(line->labelPosition, platform::charts::LimitLabelPosition::leftBottom);
  EXPECT_EQ(line->lineColor, colorFromHexString("#C9CBCF", 1));
  EXPECT_EQ(makeChartLimitLine(95, "#C9CBCF", false)->label, "");

  const DuskletUsageInstructionsViewModel instructions;
  EXPECT_FALSE(instructions.isFromHelpUserManual);
  ASSERT_EQ(instructions.instructions.size(), 5u);
  EXPECT_EQ(instructions.instructions[0],
            "Put the watch on your wrist before you go to bed and wear it snugly through the "
            "night.");
  EXPECT_EQ(instructions.instructions[4],
            "In the morning, open the app to transfer and review your night-time readings.");
}

}  // namespace
}  // namespace apptest
