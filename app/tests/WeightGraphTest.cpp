// The weight history graph's data side in Tokyo time: the x axis of the periods (filled days,
// hours and months, spacer runs over long gaps), the visible ranges and scroll index, the chart
// entries with their averages, tooltips and segments, the value range, the graph view model's
// counts, ranges, highlights and markers, and the three value-axis formatters.
#include <gtest/gtest.h>

#include <ctime>

#include "data/UserGoals.h"
#include "data/UserProfile.h"
#include "platform/charts/ChartAxis.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/Screen.h"
#include "tests/LanguageTestSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/HistoryWeightCompressedViewModel.h"
#include "vitals/weight/WeightGraphAxisFormatters.h"
#include "vitals/weight/WeightGraphViewModel.h"

namespace apptest {
namespace {

using namespace vantaline;
using RF = ReadingFetchType;

// Nine hours in seconds. Tokyo has no summer time, so this one offset holds for all the dates used
// here.
constexpr int kTokyo = 32400;
constexpr const char* kWeightGraphUser = "wanda.weigh@example.org";

// Takes the time as a clock in Tokyo shows it. 1 March 2023, 08:00 is stored as 28 February, 23:00
// UTC, so a calculation that forgot the offset would put the reading on the wrong day.
Weight reading(int year, int month, int day, int hour, int minute, double kg) {
  std::tm parts{};
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  // timegm reads the parts as UTC whatever zone the test machine is set to; the offset is then
  // taken off to get the true instant.
  const int64_t wall = static_cast<int64_t>(timegm(&parts)) * 1000;
  Weight w;
  w.setStartDate(wall - kTokyo * 1000LL);
  w.setTimeZone(std::to_string(kTokyo));
  // Needs the start date and the zone set above, from which it derives the local date that the
  // tests pass to dataSourceIndex.
  w.updateMeasurementLocalDate();
  w.setMeasurement(kg);
  return w;
}

// A March 2023 reading at 09:00 with a fixed weight. A percentage of 0 stands for a value that was
// not measured.
Weight composition(int day, double fat, double muscle) {
  Weight w = reading(2023, 3, day, 9, 0, 70);
  w.setBodyFatPercentage(fat);
  w.setSkeletalMusclePercentage(muscle);
  return w;
}

// The model reads the unit and the goal from the stored records of the current user, so tests
// change these by storing a record again and not by setting the model.
class WeightGraphTest : public VitalDataTest {
 protected:
  void SetUp() override {
    VitalDataTest::SetUp();
    // The user and a kilogram profile are in place before the model is created, so it has a user's
    // unit to work with from the start.
    UserProfileManager::setCurrentUserEmail(kWeightGraphUser);
    storeProfile("kg");
    model_ = std::make_unique<HistoryWeightCompressedViewModel>();
  }
  void TearDown() override {
    model_.reset();
    // One test changes the main screen's size. The screen is shared, so the ordinary phone is put
    // back for the tests that follow.
    platform::ui::Screen::main().apply(*platform::ui::DeviceProfile::named("phone"));
    VitalDataTest::TearDown();
  }
  // The update policy lets a second call for the same address replace the stored profile, which is
  // how tests change the unit halfway through.
  void storeProfile(const std::string& unit) {
    UserProfile profile;
    profile.setEmailAddress(kWeightGraphUser);
    profile.setWeightUnit(unit);
    ASSERT_TRUE(
        database_->write([&] { database_->add(profile, platform::db::UpdatePolicy::all); }));
  }
  // The goal is given in kilograms in all tests, also for pound users. Storing 0 works as having
  // no goal.
  void storeGoal(double kg) {
    UserGoals goals;
    goals.setEmailAddress(kWeightGraphUser);
    goals.setWeight(kg);
    ASSERT_TRUE(database_->write([&] { database_->add(goals, platform::db::UpdatePolicy::all); }));
  }
  // The data source as texts: a period in "yyyy-MM-dd HH" at its offset, "-" for a spacer.
  std::vector<std::string> dataSource(RF type, std::vector<Weight> list, bool body = false) {
    // The type and the readings have to be set before buildDataSource, which takes both from the
    // model and leaves its result in dataSourceArray.
    model_->readingType = type;
    model_->readingsArr = std::move(list);
    model_->buildDataSource(body);
    std::vector<std::string> out;
    for (size_t i = 0; i < model_->dataSourceArray.size(); ++i) {
      const auto* period = readingDateAt(model_->dataSourceArray, i);
      out.push_back(period ? text(*period) : "-");
    }
    return out;
  }
  // Each period is written at its own offset. In UTC a Tokyo day that starts on 2 March at 00
  // would read as 1 March at 15.
  static std::string text(const ReadingDate& period) {
    platform::DateFormatter formatter;
    formatter.setDateFormat("yyyy-MM-dd HH");
    formatter.setTimeZone(
        *platform::TimeZone::createWithSecondsFromGMT(static_cast<int>(period.timeZone)));
    return formatter.string(period.date);
  }
  std::unique_ptr<HistoryWeightCompressedViewModel> model_;
};

std::vector<std::string> spacers(int n) {
  return std::vector<std::string>(static_cast<size_t>(n), "-");
}

TEST_F(WeightGraphTest, DataSourceFillsPeriodsAndShortensLongGaps) {
  // The readings are given newest first and the periods still come out oldest first, with 2 March
  // filled in although it has no reading.
  EXPECT_EQ(dataSource(RF::weekly, {reading(2023, 3, 3, 9, 0, 70), reading(2023, 3, 1, 8, 0, 71)}),
            (std::vector<std::string>{"2023-03-01 00", "2023-03-02 00", "2023-03-03 00"}));

  auto weekly =
      dataSource(RF::weekly, {reading(2023, 1, 1, 9, 0, 70), reading(2023, 5, 1, 9, 0, 70)});
  auto expected = std::vector<std::string>{"2023-01-01 00"};
  // The two dates lie 120 days apart. In the weekly view the days between shrink to three spacers,
  // while the monthly view below still lists all 121 days.
  for (auto& s : spacers(3))
    expected.push_back(s);
  expected.push_back("2023-05-01 00");
  EXPECT_EQ(weekly, expected);
  EXPECT_EQ(dataSource(RF::monthly, {reading(2023, 1, 1, 9, 0, 70), reading(2023, 5, 1, 9, 0, 70)})
                .size(),
            121u);

  // 400 days apart is too long a gap for the monthly view too: the two days with readings remain,
  // with six spacers between them.
  auto monthly =
      dataSource(RF::monthly, {reading(2022, 1, 1, 9, 0, 70), reading(2023, 2, 5, 9, 0, 70)});
  EXPECT_EQ(monthly.size(), 8u);
  EXPECT_EQ(std::count(monthly.begin(), monthly.end(), "-"), 6);

  EXPECT_EQ(
      dataSource(RF::yearly, {reading(2020, 1, 10, 9, 0, 70), reading(2020, 3, 20, 9, 0, 70)}),
      (std::vector<std::string>{"2020-01-01 00", "2020-02-01 00", "2020-03-01 00"}));
  // Here the periods are months. Four years without a reading shrink to six spacers, while the
  // short gap before was filled with February.
  auto yearly =
      dataSource(RF::yearly, {reading(2018, 1, 10, 9, 0, 70), reading(2022, 1, 10, 9, 0, 70)});
  EXPECT_EQ(yearly.size(), 8u);
  EXPECT_EQ(std::count(yearly.begin(), yearly.end(), "-"), 6);

  EXPECT_EQ(dataSource(RF::all, {reading(2023, 3, 1, 8, 10, 70), reading(2023, 3, 1, 11, 50, 70)}),
            (std::vector<std::string>{"2023-03-01 08", "2023-03-01 09", "2023-03-01 10",
                                      "2023-03-01 11"}));
  // Both readings fall in the hour from 08 to 09, and this view has one period per hour.
  EXPECT_EQ(
      dataSource(RF::all, {reading(2023, 3, 1, 8, 10, 70), reading(2023, 3, 1, 8, 50, 70)}).size(),
      1u);
  // Periods without a graph, and readings without a value, give nothing.
  EXPECT_TRUE(dataSource(RF::daily, {reading(2023, 3, 1, 8, 10, 70)}).empty());
  EXPECT_TRUE(dataSource(RF::weekly, {reading(2023, 3, 1, 8, 10, 0)}).empty());
  // Body composition needs both percentages.
  EXPECT_EQ(dataSource(RF::weekly, {composition(1, 25, 0), composition(3, 25, 30)}, true),
            (std::vector<std::string>{"2023-03-03 00"}));
}

TEST_F(WeightGraphTest, VisibleRangesAndScrollIndex) {
  std::vector<Weight> list;
  // Day 1 sits at position 0 and day 20 at 19, so a position is the day of the month less one.
  for (int day = 1; day <= 20; ++day)
    list.push_back(reading(2023, 3, day, 9, 0, 70));
  dataSource(RF::weekly, list);
  // The reading of position 11 (12 March) scrolls to 11 - 7.
  EXPECT_EQ(model_->dataSourceIndex(list[11].measurementLocalDate()), 4);
  // The newest period has no later one to pair with.
  EXPECT_EQ(model_->dataSourceIndex(list[19].measurementLocalDate()), 20);
  // A reading of the first period may scroll before the start.
  EXPECT_EQ(model_->dataSourceIndex(list[0].measurementLocalDate()), -7);

  // With one period there is nothing to scroll, and the index is 1; with no periods it is 0.
  dataSource(RF::weekly, {list[0]});
  EXPECT_EQ(model_->dataSourceIndex(list[0].measurementLocalDate()), 1);
  dataSource(RF::weekly, {});
  EXPECT_EQ(model_->dataSourceIndex(list[0].measurementLocalDate()), 0);

  // 1 January, 3 spacers, 1 May.
  dataSource(RF::weekly, {reading(2023, 1, 1, 9, 0, 70), reading(2023, 5, 1, 9, 0, 70)});
  // Position 2 is a spacer and has no date. The start then moves on to the next real period and
  // the end back to the previous one, so within a gap the start is later than the end.
  auto [start, end] = model_->visibleDateRange(2, 2);
  EXPECT_EQ(text(start), "2023-05-01 00");
  EXPECT_EQ(text(end), "2023-01-01 00");
  auto readingRange = model_->visibleReadingRange(2, 4);
  // Here a spacer at the start gives the current date instead, while position 4 holds a real
  // period and is returned as it is.
  EXPECT_EQ(readingRange.first, currentReadingDate());
  EXPECT_EQ(text(readingRange.second), "2023-05-01 00");

  // The header range runs to the end of the last visible day.
  model_->setVisibleDateRange(*readingDateAt(model_->dataSourceArray, 0),
                              *readingDateAt(model_->dataSourceArray, 4));
  EXPECT_LT(model_->readingStartDate, model_->readingEndDate);
  // 1 January to 1 May is 120 days, and the last day counts up to its last second, 86399 seconds
  // after midnight.
  EXPECT_NEAR(
      model_->readingEndDate.timeIntervalSince1970 - model_->readingStartDate.timeIntervalSince1970,
      120 * 86400.0 + 86399, 1.0);
}

// One unit with its expected result: the plotted average and the same average as the tooltip
// writes it.
struct EntryCase {
  const char* unit;
  double y;
  std::string value;
};

TEST_F(WeightGraphTest, WeightEntriesAverageInTheUsersUnit) {
  // The readings of 1 March average (70.0 + 70.5) / 2 = 70.25 kg, which is about 154.87 lb and
  // appears as 154.9.
  const std::vector<EntryCase> cases = {
      {"kg", 70.25, "70.25 " + localized("def_kg")},
      {"lbs", 154.9, "154.9 " + localized("def_lbs")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    storeProfile(c.unit);
    dataSource(RF::weekly, {reading(2023, 3, 1, 8, 0, 70.0), reading(2023, 3, 1, 20, 0, 70.5),
                            reading(2023, 3, 3, 9, 0, 71)});
    auto segments = model_->chartEntries(WeightDataSetType::weight);
    ASSERT_EQ(segments.size(), 1u);
    ASSERT_EQ(segments[0].size(), 2u);
    const auto& entry = *segments[0][0];
    EXPECT_EQ(entry.x, 0);
    EXPECT_DOUBLE_EQ(entry.y, c.y);
    // The payload is read by position: the tooltip first, the weight third and the data set type
    // fourth. A std::any_cast to the wrong type throws, so a changed order fails the test at once.
    const auto* payload = entry.dataList();
    ASSERT_NE(payload, nullptr);
    const auto tooltip =
        std::any_cast<platform::graphics::AttributedString>((*payload)[0]).string();
    EXPECT_NE(tooltip.find("\n" + localized("def_avg") + " - " + c.value), std::string::npos)
        << tooltip;
    // The entry carries the reading of 20:00 as it was measured, not the average that is plotted.
    EXPECT_EQ(std::any_cast<Weight>((*payload)[2]).measurement(), 70.5);
    EXPECT_EQ(std::any_cast<WeightDataSetType>((*payload)[3]), WeightDataSetType::weight);
    // A day with one reading has no average separator.
    const auto single =
        std::any_cast<platform::graphics::AttributedString>((*segments[0][1]->dataList())[0])
            .string();
    EXPECT_EQ(single.find(localized("def_avg")), std::string::npos);
    // x is the position on the axis. 2 March has a place there but no entry, so the second entry
    // stands at 2 and not at 1.
    EXPECT_EQ(segments[0][1]->x, 2);
    EXPECT_EQ(model_->weightChartDataEntries.size(), 2u);
  }
}

TEST_F(WeightGraphTest, StoneUsersArePlottedInPounds) {
  storeProfile("st");
  // 72.57 kg is 160 lb.
  dataSource(RF::weekly, {reading(2023, 3, 1, 8, 0, 72.57)});
  auto segments = model_->chartEntries(WeightDataSetType::weight);
  ASSERT_EQ(segments[0].size(), 1u);
  EXPECT_DOUBLE_EQ(segments[0][0]->y, 160.0);
  const auto tooltip =
      std::any_cast<platform::graphics::AttributedString>((*segments[0][0]->dataList())[0])
          .string();
  // 160 lb is 11 stone of 14 lb, which makes 154, and 6 lb over. The plotted value stays in pounds
  // while the tooltip splits it.
  EXPECT_NE(tooltip.find("11 " + localized("def_stone") + " 6 " + localized("def_lb")),
            std::string::npos)
      << tooltip;
  EXPECT_DOUBLE_EQ(model_->maximumValue(false), 160.0);
  EXPECT_DOUBLE_EQ(model_->minimumValue(false), 160.0);
}

// A period includes its start and excludes its end, so a reading at midnight counts for the day
// that begins and is not counted twice.
TEST_F(WeightGraphTest, PeriodsAreHalfOpenAndGapsSplitSegments) {
  // A reading at the exact first millisecond of its day is counted there.
  Weight midnight = reading(2023, 3, 2, 0, 0, 70);
  dataSource(RF::weekly, {reading(2023, 3, 1, 9, 0, 70), midnight});
  auto segments = model_->chartEntries(WeightDataSetType::weight);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0].size(), 2u);

  dataSource(RF::weekly, {reading(2023, 1, 1, 9, 0, 70), reading(2023, 5, 15, 9, 0, 71),
                          reading(2023, 5, 16, 9, 0, 72)});
  segments = model_->chartEntries(WeightDataSetType::weight);
  // The long gap gets a segment of its own, made of the entries on either side of it. The values
  // run 70, then 70 to 71, then 71 to 72, so neighbouring segments share an entry and the drawn
  // line has no break.
  ASSERT_EQ(segments.size(), 3u);
  EXPECT_EQ(segments[0].size(), 1u);
  ASSERT_EQ(segments[1].size(), 2u);  // the dashed gap: 1 January to 15 May
  EXPECT_EQ(segments[1][0]->y, 70);
  ASSERT_EQ(segments[2].size(), 2u);
  EXPECT_EQ(segments[2][0]->y, 71);

  dataSource(RF::weekly, {});
  segments = model_->chartEntries(WeightDataSetType::weight);
  // No readings still give one empty segment, so code that takes the first segment has one to
  // take.
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_TRUE(segments[0].empty());
}

TEST_F(WeightGraphTest, BodyCompositionEntries) {
  dataSource(RF::weekly, {composition(1, 25, 32.1), composition(2, 25, 0)}, true);
  auto fat = model_->chartEntries(WeightDataSetType::bodyFat);
  auto muscle = model_->chartEntries(WeightDataSetType::skeletalMuscle);
  // The second reading lacks a muscle value, so neither line gets an entry for it, not even the
  // fat line, for which it has 25.
  ASSERT_EQ(fat[0].size(), 1u);
  ASSERT_EQ(muscle[0].size(), 1u);
  EXPECT_DOUBLE_EQ(fat[0][0]->y, 25);
  EXPECT_DOUBLE_EQ(muscle[0][0]->y, 32.1);
  auto tooltipOf = [](const platform::charts::EntryPtr& e) {
    return std::any_cast<platform::graphics::AttributedString>((*e->dataList())[0]).string();
  };
  // The muscle entry carries the tooltip for both lines, muscle first and then fat. The fat
  // entry's is empty, so the pair is not written twice.
  EXPECT_EQ(tooltipOf(fat[0][0]), "");
  const std::string tip = tooltipOf(muscle[0][0]);
  EXPECT_EQ(tip.substr(tip.find('\n') + 1), "32.1%/25.0%");
  // The pair is muscle, then fat. The muscle average of 30.075 is rounded to 30.1, and the fat
  // average is 20.5.
  EXPECT_EQ(HistoryWeightCompressedViewModel::averageBodyComposition(
                {composition(1, 20, 30), composition(1, 21, 30.15)}),
            std::make_pair(30.1, 20.5));
}

TEST_F(WeightGraphTest, ValueRangeIncludesTheGoal) {
  storeGoal(80);
  // A goal outside the readings widens the range so that its line stays in the graph: 80 lifts the
  // maximum above 75, and 70 lowers the minimum below 72.
  model_->readingsArr = {reading(2023, 3, 1, 9, 0, 75), reading(2023, 3, 2, 9, 0, 72)};
  EXPECT_DOUBLE_EQ(model_->maximumValue(false), 80);
  EXPECT_DOUBLE_EQ(model_->minimumValue(false), 72);
  storeGoal(70);
  EXPECT_DOUBLE_EQ(model_->minimumValue(false), 70);
  EXPECT_DOUBLE_EQ(maximumWeightValue({}, false), 0);
  EXPECT_DOUBLE_EQ(minimumWeightValue({}, true), 0);
  // A pound user's lowest value, without a goal, in pounds.
  storeProfile("lbs");
  // If a goal of 0 counted, the minimum would be 0. It is ignored, and the 80 kg reading gives
  // 176.4 lb.
  storeGoal(0);
  EXPECT_NEAR(
      minimumWeightValue({reading(2023, 3, 2, 9, 0, 80), reading(2023, 3, 1, 9, 0, 85)}, false),
      176.4, 1e-9);
}

TEST_F(WeightGraphTest, GraphViewModelCountsRangesAndMarkers) {
  WeightGraphViewModel vm;
  EXPECT_EQ(vm.maximumValue(false), std::make_pair(WeightDataSetType::weight, 0.0));
  EXPECT_EQ(vm.minimumValue(false), 0);
  EXPECT_EQ(vm.visibleEntryCount(), 0);
  EXPECT_TRUE(vm.highlights(false).empty());
  EXPECT_TRUE(vm.chartDataEntries(WeightDataSetType::weight, FeatureType::EXTENDED).empty());

  storeGoal(80);
  // The weights rise from 70.5 to 75 kg in steps of half a kilogram, so the maximum of 80 expected
  // next can come only from the goal.
  for (int day = 1; day <= 10; ++day)
    vm.readings.push_back(reading(2023, 3, day, 9, 0, 70 + day * 0.5));
  EXPECT_EQ(vm.maximumValue(false), std::make_pair(WeightDataSetType::weight, 80.0));
  EXPECT_DOUBLE_EQ(vm.minimumValue(false), 70.5);

  // The number of entries that fit depends on the screen, so the width is fixed at 390 points
  // before counting.
  platform::ui::DeviceProfile phone390 = *platform::ui::DeviceProfile::named("phone-notch");
  phone390.size = {390, 844};
  platform::ui::Screen::main().apply(phone390);
  EXPECT_EQ(vm.visibleEntryCount(), 4);
  EXPECT_EQ(vm.visibleXRangeMaximum(), 4);

  // A pound user above 300 lb gets the lowest reading, not 300.
  storeProfile("lbs");
  WeightGraphViewModel heavy;
  // 145 kg is about 319.7 lb, which is above 300. It shows that the 300 from which the search for
  // a minimum starts does not cap the result.
  heavy.readings = {reading(2023, 3, 1, 9, 0, 150), reading(2023, 3, 2, 9, 0, 145)};
  EXPECT_NEAR(heavy.minimumValue(false), 319.7, 0.05);
  // Back to kilograms, because the marker texts checked next are expected in that unit.
  storeProfile("kg");

  for (const auto& entry : vm.chartDataEntries(WeightDataSetType::weight, FeatureType::STANDARD))
    EXPECT_TRUE(entry->dataAttributedText()->string().empty());
  const auto marked = vm.chartDataEntries(WeightDataSetType::weight, FeatureType::EXTENDED);
  ASSERT_EQ(marked.size(), 10u);
  EXPECT_EQ(marked[3]->x, 3);
  // Position 3 is 4 March with 70 + 4 × 0.5 = 72 kg, written without decimals under the date.
  EXPECT_NE(marked[3]->dataAttributedText()->string().find("\n72" + localized("def_kg")),
            std::string::npos);
  EXPECT_EQ(vm.highlights(false).size(), 10u);

  WeightGraphViewModel body;
  body.readings = {composition(1, 30, 30), composition(2, 0, 35)};
  // With the muscle value lowered to 29 both lines peak at 30, and the tie goes to body fat.
  body.readings[1].setSkeletalMusclePercentage(29);
  EXPECT_EQ(body.maximumValue(true).first, WeightDataSetType::bodyFat);
  body.readings = {composition(1, 25, 30), composition(2, 0, 35)};
  const auto fat = body.chartDataEntries(WeightDataSetType::bodyFat, FeatureType::EXTENDED);
  const auto muscle =
      body.chartDataEntries(WeightDataSetType::skeletalMuscle, FeatureType::EXTENDED);
  // A fat value of 0 gives no entry, so the fat line has one point and the muscle line two. The x
  // value is the reading's position.
  ASSERT_EQ(fat.size(), 1u);
  ASSERT_EQ(muscle.size(), 2u);
  EXPECT_EQ(muscle[1]->x, 1);
  EXPECT_EQ(body.highlights(true).size(), 4u);
  // Only the line holding the highest value shows the date.
  EXPECT_EQ(fat[0]->dataAttributedText()->string(), "25%");
  EXPECT_NE(muscle[1]->dataAttributedText()->string().find('\n'), std::string::npos);

  WeightGraphViewModel none;
  none.readings = {composition(1, 0, 0)};
  EXPECT_EQ(none.maximumValue(true), std::make_pair(WeightDataSetType::weight, 0.0));
  // With readings but no usable value the minimum keeps its starting value of 300. That differs
  // from the case without readings at the top of this test, which gives 0.
  EXPECT_EQ(none.minimumValue(true), 300);
}

TEST_F(WeightGraphTest, GoalTexts) {
  EXPECT_EQ(WeightGraphViewModel::goalWeightInUserUnit(), std::nullopt);
  EXPECT_EQ(WeightGraphViewModel::goalWeightText(), "--") << "no goal has no value";
  EXPECT_EQ(WeightGraphViewModel::goalWeightFormattedText(), "");
  storeGoal(70.5);
  EXPECT_EQ(WeightGraphViewModel::goalWeightText(), "70.5 " + localized("def_kg"));
  // The two texts differ in precision: the plain one shows 70.5, the formatted one two decimals
  // for kilograms. For pounds it has one: 70.5 kg gives 155.4.
  EXPECT_EQ(WeightGraphViewModel::goalWeightFormattedText(), "70.50 kg");
  // The goal line's label names kilograms as the card beside it does, in the app's language.
  speakArabic(true);
  EXPECT_EQ(WeightGraphViewModel::goalWeightFormattedText(), "70.50 كغ");
  speakArabic(false);
  storeProfile("lbs");
  EXPECT_EQ(WeightGraphViewModel::goalWeightFormattedText(), "155.4 lbs");
}

TEST_F(WeightGraphTest, AxisFormatters) {
  platform::charts::YAxis axis;
  storeGoal(70.4);
  auto vm = std::make_shared<WeightGraphViewModel>();
  WeightGraphYAxisFormatter compact(vm);
  // The label belongs to the whole number above the goal: 70.4 is written at 71 and not at 70,
  // though 70 is nearer.
  EXPECT_EQ(compact.stringForValue(71, axis), localized("def_goal") + " \n70.40 kg");
  EXPECT_EQ(compact.stringForValue(70, axis), "");
  EXPECT_EQ(WeightGraphYAxisFormatter().stringForValue(71, axis), "");

  // The label shows from 2 below the goal up to, but not including, 2 above it. For 70.4 that is
  // 68.4 to 72.4, so 68.4 has a label and 72.4 has none. The formatter reads the goal on each
  // call, so the goals stored below take effect without a new one.
  WeightGraphExtendedYAxisFormatter extended(vm);
  EXPECT_NE(extended.stringForValue(70, axis), "");
  EXPECT_NE(extended.stringForValue(72, axis), "");
  EXPECT_NE(extended.stringForValue(68.4, axis), "");
  EXPECT_EQ(extended.stringForValue(72.4, axis), "");
  storeGoal(68);
  EXPECT_EQ(extended.stringForValue(70, axis), "");
  storeGoal(72);
  EXPECT_NE(extended.stringForValue(70, axis), "");

  // This formatter takes its goal and limit lines as plain fields, so it needs neither a stored
  // goal nor a view model.
  HistoryWeightCompressedYAxisLabelFormatter history;
  history.goalValue = 70.6;
  history.goalValueString = "70.6 kg";
  history.minMaxRange = 5;
  history.limitLineValue = {60, 66, 72, 78};
  struct Case {
    double value;
    std::string label;
  };
  const std::string goal = localized("def_goal");
  std::string upper = goal;
  for (auto& c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The goal of 70.6 is labelled at 71. The limits 66 and 72 are 4.6 and 1.4 away, inside the
  // range of 5, and stay blank to leave room for it. 60 and 78 are far enough off to show, and 61
  // is no limit line.
  for (const Case& c : std::vector<Case>{
           {71, upper + "\n70.6 kg"}, {66, ""}, {72, ""}, {60, "60"}, {78, "78"}, {61, ""}}) {
    EXPECT_EQ(history.stringForValue(c.value, axis), c.label) << c.value;
  }
  // 65 is exactly 5 from the goal and keeps its label, so just the lines closer than the range are
  // blanked.
  history.goalValue = 70;
  history.limitLineValue = {65};
  EXPECT_EQ(history.stringForValue(65, axis), "65");
}

}  // namespace
}  // namespace apptest
