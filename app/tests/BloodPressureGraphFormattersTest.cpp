// The label formatters of the blood-pressure graphs: goal labels with close goals merged, average
// and pulse labels, the reading graph's dates and times, and the compressed history's x-axis date
// labels by period (gaps, marks, hours, weeks across months and years). Device zone UTC, app
// language "en-US".
#include <gtest/gtest.h>

#include "history/HistoryBloodPressureCompressedAxisLabelFormatter.h"
#include "platform/charts/ChartAxis.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/VitalsTestSupport.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/history/BloodPressureAxisLabelFormatters.h"

namespace apptest::bpgraphformatterstest {
namespace {

using namespace vantaline;
using platform::Date;
using RF = ReadingFetchType;

const platform::charts::YAxis kAxis;

// 2024-01-29 00:00 UTC, a Monday.
constexpr double kJan29 = 1'706'486'400;
constexpr double kDay = 86'400;

class BloodPressureGraphFormattersTest : public VitalsAppTest {
 protected:
  void SetUp() override {
    VitalsAppTest::SetUp();
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    platform::Locale::setCurrent(platform::Locale("en_US"));
    platform::UserDefaults::standard()->setObject(platform::Value("en-US"),
                                                  "appLocalizedLanguageKey");
  }
  void TearDown() override {
    platform::TimeZone::setDefault(std::nullopt);
    platform::Locale::setCurrent(std::nullopt);
    VitalsAppTest::TearDown();
  }
};

struct GoalCase {
  double dia, sys;
  std::vector<double> asked;
  std::vector<std::string> compressed, extended, history;
};

TEST_F(BloodPressureGraphFormattersTest, GoalLinesCloseTogetherShareOneLabel) {
  const std::string goal = "GOAL";
  const std::string sys = localized("def_sys_goal"), dia = localized("def_dia_goal");
  const std::vector<GoalCase> cases = {
      // Far apart: each line its own label.
      {80,
       130,
       {80, 130},
       {"80", "130"},
       {"80\t\t\t", "130\t\t\t"},
       {dia + " 80      ", sys + " 130      "}},
      // 80 and 85, 80 asked first: the systolic goal labels it; 85 then has none.
      {80,
       85,
       {80, 85},
       {"85", ""},
       {"85\t\t\t", ""},
       {sys + " 85      \n" + dia + " 80      ", ""}},
      // Mirror: 85 asked first gives the diastolic goal, 80 afterwards nothing.
      {80,
       85,
       {85, 80},
       {"80", ""},
       {"80\t\t\t", ""},
       {dia + " 80      \n" + sys + " 85      ", ""}},
      // A difference of exactly 8 is close; 8.5 is not.
      {80, 88, {80}, {"88"}, {"88\t\t\t"}, {sys + " 88      \n" + dia + " 80      "}},
      {80, 88.5, {80}, {"80"}, {"80\t\t\t"}, {dia + " 80      "}},
      // Equal goals: the diastolic rule.
      {90, 90, {90}, {"90"}, {"90\t\t\t"}, {sys + " 90      \n" + dia + " 90      "}},
  };
  for (const auto& c : cases) {
    HistoryBloodPressureCompressedYAxisLabelFormatterForGoals compressed;
    HistoryBloodPressureExtendedYAxisLabelFormatterForGoals extended;
    BloodPressureHistoryYAxisLabelFormatterForGoals history;
    for (BloodPressureGoalLabelFormatter* f :
         std::initializer_list<BloodPressureGoalLabelFormatter*>{&compressed, &extended,
                                                                 &history}) {
      f->diastolicGoal = c.dia;
      f->systolicGoal = c.sys;
    }
    compressed.averageValue = extended.averageValue = 1000;
    for (size_t i = 0; i < c.asked.size(); ++i) {
      SCOPED_TRACE(std::to_string(c.dia) + "/" + std::to_string(c.sys) + " asked " +
                   std::to_string(c.asked[i]));
      EXPECT_EQ(compressed.stringForValue(c.asked[i], kAxis), c.compressed[i]);
      EXPECT_EQ(extended.stringForValue(c.asked[i], kAxis), c.extended[i]);
      EXPECT_EQ(history.stringForValue(c.asked[i], kAxis), c.history[i]);
    }
  }
  // The caption between the goals and the compressed grid labels away from goals and caption.
  HistoryBloodPressureCompressedYAxisLabelFormatterForGoals compressed;
  compressed.diastolicGoal = 80;
  compressed.systolicGoal = 130;
  compressed.averageValue = 105;
  compressed.limitLineValue = {84, 100, 120, 160.5};
  EXPECT_EQ(compressed.stringForValue(105.7, kAxis), goal);
  EXPECT_EQ(compressed.stringForValue(84, kAxis), "");
  EXPECT_EQ(compressed.stringForValue(100, kAxis), "");
  EXPECT_EQ(compressed.stringForValue(120, kAxis), "120");
  EXPECT_EQ(compressed.stringForValue(160.5, kAxis), "160");
  EXPECT_EQ(compressed.stringForValue(121, kAxis), "");
  HistoryBloodPressureExtendedYAxisLabelFormatterForGoals extended;
  extended.diastolicGoal = 80;
  extended.systolicGoal = 130;
  extended.averageValue = 105;
  EXPECT_EQ(extended.stringForValue(105, kAxis), goal + "\t\t");
  EXPECT_EQ(extended.stringForValue(120, kAxis), "");
}

TEST_F(BloodPressureGraphFormattersTest, AverageGridAndPulseLabels) {
  HistoryBloodPressureCompressedYAxisLabelFormatter grid;
  grid.limitLineValue = {50, 74};
  EXPECT_EQ(grid.stringForValue(74, kAxis), "74");
  EXPECT_EQ(grid.stringForValue(74.2, kAxis), "");

  HistoryBloodPressureExtendedYAxisLabelFormatter extended;
  extended.diastolicAverage = 80;
  extended.systolicAverage = 100;
  extended.averageValue = 90;
  EXPECT_EQ(extended.stringForValue(80.9, kAxis), "80\t\t\t");
  EXPECT_EQ(extended.stringForValue(90, kAxis), localized("def_avg") + "\t\t\t");
  // An average equal to one of the two is written as the number.
  extended.averageValue = 80;
  EXPECT_EQ(extended.stringForValue(80, kAxis), "80\t\t\t");
  EXPECT_EQ(extended.stringForValue(95, kAxis), "");

  BloodPressureYAxisLabelFormatter dashboard;
  dashboard.diastolicAverage = 85;
  dashboard.systolicAverage = 85;
  EXPECT_EQ(dashboard.stringForValue(85, kAxis),
            localized("chart_bp_dia_avg_prefix") + " 85      ");
  dashboard.diastolicAverage = 70;
  EXPECT_EQ(dashboard.stringForValue(85.5, kAxis),
            localized("chart_bp_sys_avg_prefix") + " 85      ");
  EXPECT_EQ(HistoryPulseExtendedYAxisLabelFormatter().stringForValue(72.9, kAxis), "72\t\t\t");
  EXPECT_EQ(PulseYAxisLabelFormatter().stringForValue(60, kAxis), "60        ");
  EXPECT_EQ(PulseYAxisLabelFormatter().stringForValue(NAN, kAxis), "");
}

BloodPressure reading(double seconds, const std::string& zone = "0") {
  BloodPressure r;
  r.setStartDate(static_cast<int64_t>(seconds * 1000) + 250);
  r.setTimeZone(zone);
  r.updateMeasurementLocalDate();
  r.setSystolic(120);
  r.setDiastolic(80);
  return r;
}

TEST_F(BloodPressureGraphFormattersTest, ReadingLabelsGiveTimeDateOrBoth) {
  BloodPressureAxisLabelFormatter formatter({});
  formatter.dataSource =
      std::vector<BloodPressure>{reading(kJan29 + 15 * 3600), reading(kJan29 + 8 * 3600, "3600")};
  formatter.valueFormat = XValueFormat::dateTime;
  const std::string first = formatter.stringForValue(0.9, kAxis);
  EXPECT_EQ(first, "3:00 PM\nJan 29");
  formatter.valueFormat = XValueFormat::time;
  EXPECT_EQ(formatter.stringForValue(1, kAxis), "9:00 AM");
  formatter.valueFormat = XValueFormat::date;
  EXPECT_EQ(formatter.stringForValue(1, kAxis), "Jan 29");
  for (double x : {-1.0, 2.0, double(NAN)})
    EXPECT_EQ(formatter.stringForValue(x, kAxis), "") << x;
  formatter.isXaxis = false;
  EXPECT_EQ(formatter.stringForValue(0, kAxis), "");
}

using Element = CompressedDataSourceElement;
Element at(double seconds, int64_t zone = 0) {
  return ReadingDate{Date(seconds), zone};
}
const Element kGap = int64_t{100};

std::vector<std::string> labels(HistoryBloodPressureCompressedAxisLabelFormatter& f) {
  std::vector<std::string> out;
  for (size_t i = 0; i < f.dataSource->size(); ++i)
    out.push_back(f.stringForValue(static_cast<double>(i), kAxis));
  return out;
}

HistoryBloodPressureCompressedAxisLabelFormatter formatterFor(RF type, std::vector<Element> slots) {
  HistoryBloodPressureCompressedAxisLabelFormatter f({}, true);
  f.viewType = type;
  f.vitalCategory = HistoryBloodPressureCompressedAxisLabelFormatter::VitalCategory::bloodPressure;
  f.dataSource = std::move(slots);
  return f;
}

TEST_F(BloodPressureGraphFormattersTest, CompressedLabelsByPeriod) {
  // Weekly: the dates beside the gap carry month and year, the others not.
  auto weekly = formatterFor(
      RF::weekly, {at(kJan29), at(kJan29 + kDay), kGap, kGap, kGap, at(kJan29 + 30 * kDay)});
  EXPECT_EQ(labels(weekly),
            (std::vector<std::string>{"\n\nMon\n29", "Jan\n2024\nTue\n30", "\n\n•\n", "\n\n•\n",
                                      "\n\n•\n", "Feb\n2024\nWed\n28"}));
  // Monthly: slot 0 shows its month, a plain slot "•"; the first of a month at slot 1 no month.
  std::vector<Element> month;
  for (int d = 0; d < 9; ++d)
    month.push_back(at(kJan29 + (d + 2) * kDay));  // from 31 Jan
  auto monthly = formatterFor(RF::monthly, month);
  const auto m = labels(monthly);
  EXPECT_EQ(m[0], "\nJan\n31");
  EXPECT_EQ(m[1], "\n\n•");
  EXPECT_EQ(m[7], "\n\n7");
  EXPECT_EQ(m[8], "\n\n8");
  auto firstAtOne = formatterFor(
      RF::monthly, {at(kJan29 + 2 * kDay), at(kJan29 + 3 * kDay), at(kJan29 + 4 * kDay)});
  EXPECT_EQ(firstAtOne.stringForValue(1, kAxis), "\n\n•");
  EXPECT_EQ(formatterFor(RF::monthly, {at(kJan29), kGap}).stringForValue(1, kAxis), "\n\n•");

  // Yearly: the first slot and January carry the year.
  auto yearly = formatterFor(RF::yearly, {at(1'698'796'800), at(1'701'388'800), at(1'704'067'200)});
  EXPECT_EQ(labels(yearly), (std::vector<std::string>{"2023\n11", "\n12", "2024\n1"}));
  EXPECT_EQ(formatterFor(RF::yearly, {kGap}).stringForValue(0, kAxis), "\n•");

  // Half-yearly: a week from 29 Jan shows February; one from 29 Dec the new year over January.
  auto half = formatterFor(RF::halfYearly, {at(kJan29 - 14 * kDay), at(kJan29 - 7 * kDay),
                                            at(kJan29), at(1'703'808'000), at(kJan29 + 7 * kDay)});
  const auto h = labels(half);
  EXPECT_EQ(h[0], "2024\nJan");
  EXPECT_EQ(h[1], "\n•");
  EXPECT_EQ(h[2], "\nFeb");
  EXPECT_EQ(h[3], "2024\nJan");

  // Daily: nothing; outside the slots nothing; -0.5 is slot 0.
  EXPECT_EQ(formatterFor(RF::daily, {at(kJan29)}).stringForValue(0, kAxis), "");
  EXPECT_EQ(weekly.stringForValue(-1, kAxis), "");
  EXPECT_EQ(weekly.stringForValue(6, kAxis), "");
  EXPECT_EQ(weekly.stringForValue(-0.5, kAxis), weekly.stringForValue(0, kAxis));
  weekly.isXaxis = false;
  EXPECT_EQ(weekly.stringForValue(0, kAxis), "");
}

TEST_F(BloodPressureGraphFormattersTest, HourLabelsOfTheAllView) {
  std::vector<Element> hours;
  for (int h = 12; h <= 18; ++h)
    hours.push_back(at(kJan29 + h * 3600));  // 12:00 ... 18:00
  auto all = formatterFor(RF::all, hours);
  auto l = labels(all);
  // Slot 0 (12:00) shows the day, 15:00 on its three-hour mark "3" "PM", 14:00 a dot, the
  // second-to-last (17:00) a dot, the last its hour.
  EXPECT_EQ(l[0], "\nJan 29\n\n12\nPM");
  EXPECT_EQ(l[2], "\n\n\n\n˙");
  EXPECT_EQ(l[3], "\n\n\n3\nPM");
  EXPECT_EQ(l[5], "\n\n\n\n˙");
  EXPECT_EQ(l[6], "\n\n\n6\nPM");
  EXPECT_EQ(all.hourLabelFlags(5).shown, false);
  EXPECT_EQ(all.hourLabelFlags(3).shown, true);
  // Two readings an hour apart: the first, also the second-to-last slot, keeps its hour under
  // its day instead of a dot.
  auto two = formatterFor(RF::all, {at(kJan29 + 10 * 3600), at(kJan29 + 11 * 3600)});
  EXPECT_EQ(labels(two), (std::vector<std::string>{"\nJan 29\n\n10\nAM", "\n\n\n11\nAM"}));
  // A phone on a 24-hour clock: the hour and "HR" (the preference is read anew).
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  ASSERT_TRUE(UserProfileManager::is24HourTime().value_or(false));
  EXPECT_EQ(all.stringForValue(3, kAxis), "\n\n\n15\nHR");
  platform::Locale::setCurrent(std::nullopt);
  // A gap placeholder of blood pressure: four breaks and the dot.
  EXPECT_EQ(formatterFor(RF::all, {kGap}).stringForValue(0, kAxis), "\n\n\n\n˙");
  auto other = formatterFor(RF::all, {kGap});
  other.vitalCategory = std::nullopt;
  EXPECT_EQ(other.stringForValue(0, kAxis), "\n\n•");
}

// The other vitals' hour axes write their hours in the clock of the readings' own labels: on a
// 12-hour clock the hour over its day period in the app's language, on a 24-hour clock the hour
// alone; the marks between stay where they were.
TEST_F(BloodPressureGraphFormattersTest, OtherVitalsHourLabelsFollowTheClock) {
  using Category = HistoryBloodPressureCompressedAxisLabelFormatter::VitalCategory;
  std::vector<Element> hours;
  for (int h = 0; h <= 6; ++h)
    hours.push_back(at(kJan29 + (h * 3 + 3) * 3600));  // 03:00, 06:00 ... 21:00
  for (auto category : std::vector<std::optional<Category>>{
           Category::bloodOxygen, Category::temperature, Category::weight, std::nullopt}) {
    auto f = formatterFor(RF::all, hours);
    f.vitalCategory = category;
    auto l = labels(f);
    EXPECT_EQ(l[0], "\nJan 29\n3\nAM");
    EXPECT_EQ(l[3], "\n\n12\nPM");
    EXPECT_EQ(l[5], "\n\n•") << "the second-to-last slot gives way to the last";
    EXPECT_EQ(l[6], "\n\n9\nPM");
  }
  auto oxygen = formatterFor(RF::all, hours);
  oxygen.vitalCategory = Category::bloodOxygen;
  platform::UserDefaults::standard()->setObject(platform::Value("ar"), "appLocalizedLanguageKey");
  EXPECT_EQ(oxygen.stringForValue(2, kAxis), "\n\n9\nص") << "the reading's own label says 9:00 ص";
  EXPECT_EQ(oxygen.stringForValue(4, kAxis), "\n\n3\nم");
  platform::UserDefaults::standard()->setObject(platform::Value("en-US"),
                                                "appLocalizedLanguageKey");
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  ASSERT_TRUE(UserProfileManager::is24HourTime().value_or(false));
  EXPECT_EQ(oxygen.stringForValue(4, kAxis), "\n\n15");
  platform::Locale::setCurrent(std::nullopt);
}

}  // namespace
}  // namespace apptest::bpgraphformatterstest
