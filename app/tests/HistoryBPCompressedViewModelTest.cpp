// The compressed blood-pressure history view model in the launched app: chart entries of each
// series (periods, averages, markers, data lists, line runs) and their tooltip texts. The virtual
// clock stands on Wednesday 2025-01-08 12:00 UTC, device zone UTC; no app service is installed by
// the test.
#include <gtest/gtest.h>

#include <any>
#include <set>

#include "base/NotificationExtensions.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"
#include "region/AppIconsManager.h"
#include "tests/VitalsTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/ImageHelpers.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"

namespace apptest::historybpcompressedviewmodeltest {
namespace {

using platform::Date;
using platform::charts::EntryPtr;
using vantaline::BloodPressure;
using vantaline::DataSetType;
using vantaline::HistoryBloodPressureCompressedViewModel;
using vantaline::ReadingDate;
using vantaline::ReadingFetchType;

constexpr int64_t kNow = 1'736'337'600;  // Wed 2025-01-08 12:00:00 UTC
constexpr int64_t kHour = 3600;
constexpr int64_t kDay = 86'400;
constexpr int64_t kMonday = 1'736'121'600;  // Mon 2025-01-06 00:00:00 UTC

// Plain values for one reading, filled by position in the tests, so the field order matters: {ten,
// 140, 90, 60, 2, "ppw", 1} is 140/90 with pulse 60, mode 2, series "ppw" and the AFib mark.
struct Reading {
  int64_t seconds;
  int64_t systolic = 120;
  int64_t diastolic = 80;
  int64_t pulse = 60;
  // The tests use 2 and 3 for nocturnal readings and 1 for an ordinary one.
  int64_t mode = 1;
  std::string series = {};
  int64_t afib = 0;
  // Offset from UTC in seconds, written as text: "32400" is +09:00 and "-18000" is -05:00.
  std::string timeZone = "0";
};

// Seconds become the milliseconds that the reading holds. The start date and the zone are set
// before the local date is updated, so that it is worked out from both.
BloodPressure make(const Reading& r) {
  BloodPressure reading;
  reading.setStartDate(r.seconds * 1000);
  reading.setTimeZone(r.timeZone);
  reading.updateMeasurementLocalDate();
  reading.setSystolic(r.systolic);
  reading.setDiastolic(r.diastolic);
  reading.setPulse(r.pulse);
  reading.setMeasurementMode(r.mode);
  reading.setDeviceSeries(r.series);
  reading.setAtrialFibrillationDetection(r.afib);
  return reading;
}

// The first value is an instant in UTC and the zone is only its offset, so 10:00 at +09:00 is
// written key(ten - 9 * kHour, 32400), not key(ten, 32400).
ReadingDate key(int64_t seconds, int64_t zone = 0) {
  return {Date(static_cast<double>(seconds)), zone};
}

std::string text(const platform::graphics::AttributedString& s) {
  std::string out;
  for (const auto& run : s.runs())
    out += run.text;
  return out;
}

std::vector<double> xs(const std::vector<EntryPtr>& run) {
  std::vector<double> out;
  for (const auto& e : run)
    out.push_back(e->x);
  return out;
}

// Compares the encoded PNG bytes. A missing image on either side gives false, so two absent icons
// never count as equal.
bool sameImage(const std::optional<platform::graphics::Image>& a,
               const std::optional<platform::graphics::Image>& b) {
  return a && b && a->pngData() && b->pngData() && *a->pngData() == *b->pngData();
}

class HistoryBPCompressedViewModelTest : public VitalsAppTest {
 protected:
  // The order matters. The zone is fixed before the base fixture starts, the clock is moved once
  // that has run, and the model is created last, so that it starts from this clock and this
  // region; its fromDate is expected to be midnight of the clock's day.
  void SetUp() override {
    platform::TimeZone::setDefault(platform::TimeZone::gmt());
    VitalsAppTest::SetUp();
    platform::Clock::source().asVirtualClock()->setWallTime(Date(kNow));
    useRegion([&](platform::Dictionary& c) {
      setDisplay(c, "HISTORY_FEATURE",
                 platform::Value(platform::Dictionary{{"BLOODPRESSURE", "COMPRESSED"}}));
    });
    model_ = HistoryBloodPressureCompressedViewModel::create();
  }
  // The model is released before the base fixture goes down. The locale and the default zone are
  // shared by the whole process, so both overrides are cleared, or a later test would run under
  // them.
  void TearDown() override {
    model_.reset();
    platform::Locale::setCurrent(std::nullopt);
    VitalsAppTest::TearDown();
    platform::TimeZone::setDefault(std::nullopt);
  }
  // Puts the period, the axis keys and the loaded readings straight into the model, with no
  // database or paging. It leaves nocturnalReadings alone, so a second plot in the same test still
  // has those of the first.
  void plot(ReadingFetchType type,
            const std::vector<ReadingDate>& keys,
            const std::vector<Reading>& list) {
    model_->fetchType = type;
    model_->dataSourceArray.clear();
    for (const auto& k : keys)
      model_->dataSourceArray.emplace_back(k);
    model_->readings.clear();
    for (const auto& r : list)
      model_->readings.push_back(make(r));
  }
  // Building fills the model's flat list for the series, and that list is returned by value, so
  // building another series later leaves an earlier result as it was. Tests that care about the
  // line runs call buildChartEntries themselves.
  std::vector<EntryPtr> entries(DataSetType type) {
    std::vector<EntryPtr> all;
    model_->buildChartEntries(type);
    return type == DataSetType::systolic    ? model_->sysChartDataEntries
           : type == DataSetType::diastolic ? model_->diaChartDataEntries
                                            : model_->pulseChartDataEntries;
  }
  // The entry must carry a data list. Its slots are std::any, so the any_cast in a test throws
  // when a slot holds another type.
  static const std::vector<std::any>& data(const EntryPtr& e) { return *e->dataList(); }
  // Gives an icon as the app itself would look it up. The callers dereference the result at once,
  // so the name has to exist.
  static std::optional<platform::graphics::Image> named(const std::string& name) {
    return vantaline::AppIconsManager::shared().image(name, vantaline::RegionImageFolder::none);
  }

  std::shared_ptr<HistoryBloodPressureCompressedViewModel> model_;
};

TEST_F(HistoryBPCompressedViewModelTest, StartsWithItsFieldsAndTheAverageSeparator) {
  EXPECT_EQ(model_->averageSeparator, vantaline::localized("def_avg") + " - ");
  // The clock stands at 12:00, so twelve hours back is the start of the same day.
  EXPECT_EQ(model_->fromDate, Date(static_cast<double>(kNow - 12 * kHour)));
  EXPECT_TRUE(model_->showLatestData);
  EXPECT_TRUE(model_->dataSourceArray.empty());
  // No data source: one empty run.
  auto runs = model_->buildChartEntries(DataSetType::systolic);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].empty());
}

// Periods are [start, end): a reading at a day's midnight counts in that day, not the day before.
TEST_F(HistoryBPCompressedViewModelTest, PeriodsAverageTheirReadingsHalvesAwayFromZero) {
  // Monday has two readings, Tuesday one and Wednesday only zeros. Monday's averages all end in a
  // half and go up: 122.5 to 123 systolic, 80.5 to 81 diastolic, 70.5 to 71 pulse.
  plot(ReadingFetchType::weekly, {key(kMonday), key(kMonday + kDay), key(kMonday + 2 * kDay)},
       {{kMonday, 120, 80, 70},
        {kMonday + 10 * kHour, 125, 81, 71},
        {kMonday + kDay, 140, 90, 80},
        {kMonday + 2 * kDay + kHour, 0, 0, 0}});
  auto systolic = entries(DataSetType::systolic);
  ASSERT_EQ(systolic.size(), 2u) << "a period of zero values gets no entry";
  // x is the position of the period's key on the axis, not a time.
  EXPECT_EQ(systolic[0]->x, 0);
  EXPECT_EQ(systolic[0]->y, 123);
  EXPECT_EQ(systolic[1]->x, 1);
  EXPECT_EQ(systolic[1]->y, 140);
  auto pulse = entries(DataSetType::pulse);
  ASSERT_EQ(pulse.size(), 2u);
  EXPECT_EQ(pulse[0]->y, 71);
  auto diastolic = entries(DataSetType::diastolic);
  ASSERT_EQ(diastolic.size(), 2u);
  EXPECT_EQ(diastolic[0]->y, 81);

  // The data list: tooltip, x, the period's last reading, the series, the nocturnal flag.
  const auto& list = data(systolic[0]);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(std::any_cast<double>(list[1]), 0);
  // Monday's later reading, at 10:00, is the one kept in the list, although y is the average of
  // both.
  EXPECT_EQ(std::any_cast<BloodPressure>(list[2]).startDate(), (kMonday + 10 * kHour) * 1000);
  EXPECT_EQ(std::any_cast<DataSetType>(list[3]), DataSetType::systolic);
  EXPECT_FALSE(std::any_cast<bool>(list[4]));
  EXPECT_TRUE(
      text(std::any_cast<platform::graphics::AttributedString>(data(diastolic[0])[0])).empty());
  EXPECT_TRUE(systolic[0]->icon);
  EXPECT_TRUE(diastolic[0]->icon);
  EXPECT_TRUE(pulse[0]->icon);
}

TEST_F(HistoryBPCompressedViewModelTest, AnAllHourWithANocturnalReadingShowsOnlyItsOwnSecond) {
  const int64_t ten = kMonday + 10 * kHour;
  const std::vector<Reading> hour = {{ten + 5 * 60, 130}, {ten + 40 * 60, 150, 90, 60, 3}};
  // The axis has the hour 10:00 and then the exact seconds of the readings at 10:05 and 10:40, as
  // buildDataSource lays out an hour that has a nocturnal reading.
  plot(ReadingFetchType::all, {key(ten), key(ten + 5 * 60), key(ten + 40 * 60)}, hour);
  // Filled by hand, because buildDataSource, which finds these readings, isn't called here.
  model_->nocturnalReadings = {model_->readings[1]};
  auto systolic = entries(DataSetType::systolic);
  ASSERT_EQ(systolic.size(), 2u) << "the hour key itself gets no point";
  EXPECT_EQ(systolic[0]->x, 1);
  EXPECT_EQ(systolic[0]->y, 130);
  EXPECT_FALSE(std::any_cast<bool>(data(systolic[0])[4]));
  EXPECT_EQ(systolic[1]->x, 2);
  EXPECT_EQ(systolic[1]->y, 150);
  EXPECT_TRUE(std::any_cast<bool>(data(systolic[1])[4]));
  // The systolic marker takes the colour of the blood-pressure class of 150/90; the pulse marker
  // further down is tinted black instead.
  const auto color = model_->readings[1].classificationColor(150, 90);
  EXPECT_TRUE(sameImage(systolic[1]->icon,
                        vantaline::tinted(*named("NocturnalReadingSysTooltipIcon"), color)));
  auto pulse = entries(DataSetType::pulse);
  ASSERT_EQ(pulse.size(), 2u);
  EXPECT_TRUE(sameImage(pulse[1]->icon, vantaline::tinted(*named("NocturnalReadingSysTooltipIcon"),
                                                          platform::graphics::Color::black())));
  // The same readings on a day axis: no nocturnal look.
  plot(ReadingFetchType::weekly, {key(kMonday)}, hour);
  // nocturnalReadings is still set from above, so it is the weekly period that turns the nocturnal
  // look off. The whole day is now one point: (130 + 150) / 2 = 140.
  auto day = entries(DataSetType::systolic);
  ASSERT_EQ(day.size(), 1u);
  EXPECT_FALSE(std::any_cast<bool>(data(day[0])[4]));
  EXPECT_EQ(day[0]->y, 140);
}

TEST_F(HistoryBPCompressedViewModelTest, NocturnalMarkersWinOverAFibAndConsentLeavesPPWOut) {
  const int64_t ten = kMonday + 10 * kHour;
  // This one reading is both nocturnal (mode 2) and marked for AFib, so the icon shows which of
  // the two wins.
  plot(ReadingFetchType::all, {key(ten)}, {{ten, 140, 90, 60, 2, "ppw", 1}});
  model_->nocturnalReadings = model_->readings;
  auto systolic = entries(DataSetType::systolic);
  ASSERT_EQ(systolic.size(), 1u);
  const auto color = model_->readings[0].classificationColor(140, 90);
  EXPECT_TRUE(sameImage(systolic[0]->icon,
                        vantaline::tinted(*named("NocturnalReadingSysTooltipIcon"), color)));

  plot(ReadingFetchType::weekly, {key(kMonday)},
       {{kMonday + kHour, 120, 80}, {kMonday + 2 * kHour, 140, 100, 60, 1, "ppw", 1}});
  // The day averages 120 and 140 to 130. One AFib reading among them is enough to give the point
  // the AFib marker, filled for systolic and in the other form for diastolic.
  systolic = entries(DataSetType::systolic);
  ASSERT_EQ(systolic.size(), 1u);
  EXPECT_EQ(systolic[0]->y, 130);
  EXPECT_TRUE(sameImage(systolic[0]->icon, vantaline::replacingDarkPixelsWithWhite(
                                               *named("AfibDetectionFilledToolTipIcon"))));
  auto diastolic = entries(DataSetType::diastolic);
  EXPECT_TRUE(sameImage(diastolic[0]->icon, vantaline::replacingDarkPixelsWithWhite(
                                                *named("AfibDetectionToolTipIcon"))));
  // What the chart shows: an AFib reading's marker draws its sign in the AFib red on white, no
  // pixel of it turned to a bright cyan by the whitening of the dark pixels.
  for (const auto& icon : {systolic[0]->icon, diastolic[0]->icon}) {
    ASSERT_TRUE(icon);
    int red = 0;
    for (int y = 0; y < icon->pixelHeight(); ++y)
      for (int x = 0; x < icon->pixelWidth(); ++x) {
        const auto p = icon->pixel(x, y);
        ASSERT_TRUE(p);
        // Pixels less than half opaque are passed over: they are the soft edges of the drawing,
        // and their colour says little.
        if (p->alpha < 128)
          continue;
        EXPECT_FALSE(p->red < 100 && p->green > 200 && p->blue > 200)
            << "a cyan pixel at " << x << ", " << y;
        // The comparison adds 1 or 0, so red counts the pixels of the sign. The minimum asked for
        // below keeps a blank icon from passing.
        red += p->red > 150 && p->green < 90 && p->blue < 90;
      }
    EXPECT_GT(red, 20) << "the sign in red";
  }

  // The region changes under a model that already exists. The next build leaves the reading out,
  // so the consent rule is looked up when entries are built and not kept from creation.
  useRegion([&](platform::Dictionary& c) {
    c.set("IS_PPW_CONSENT_REQUIRED", platform::Value(true));
    setDisplay(c, "HISTORY_FEATURE",
               platform::Value(platform::Dictionary{{"BLOODPRESSURE", "COMPRESSED"}}));
  });
  systolic = entries(DataSetType::systolic);
  ASSERT_EQ(systolic.size(), 1u);
  EXPECT_EQ(systolic[0]->y, 120) << "the pulse-wave AFib reading is left out of the average";
}

// Neighbouring runs share their end points, so the drawn line has no break: {0}, {0, 1}, {1, 2} is
// the part before the gap, the gap itself and the part after it. A gap of exactly 90 days (weekly)
// or 365 days (monthly) doesn't cut yet; one day more does.
TEST_F(HistoryBPCompressedViewModelTest, LongGapsCutTheSeriesIntoSharedRuns) {
  struct Case {
    ReadingFetchType type;
    // Days between the first and the second key; the third always follows the second by one day,
    // so just one gap is under test.
    int64_t gapDays;
    std::vector<std::vector<double>> runs;
  };
  const std::vector<Case> cases = {
      {ReadingFetchType::weekly, 91, {{0}, {0, 1}, {1, 2}}},
      {ReadingFetchType::weekly, 90, {{0, 1, 2}}},
      {ReadingFetchType::custom, 91, {{0}, {0, 1}, {1, 2}}},
      {ReadingFetchType::monthly, 366, {{0}, {0, 1}, {1, 2}}},
      {ReadingFetchType::monthly, 365, {{0, 1, 2}}},
      // A day's readings run to now: every key plots, in one run.
      {ReadingFetchType::daily, 400, {{0, 1, 2}}},
  };
  // Far enough back that the longest gap, 400 days, still ends before the clock's now.
  const int64_t a = kMonday - 500 * kDay;
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    SCOPED_TRACE(c.gapDays);
    const int64_t b = a + c.gapDays * kDay;
    // Each reading lies an hour after its key and so inside that key's period.
    plot(c.type, {key(a), key(b), key(b + kDay)}, {{a + kHour}, {b + kHour}, {b + kDay + kHour}});
    auto runs = model_->buildChartEntries(DataSetType::systolic);
    std::vector<std::vector<double>> got;
    for (const auto& run : runs)
      got.push_back(xs(run));
    EXPECT_EQ(got, c.runs);
  }
  // Two gaps in a row make one gap run of three entries.
  plot(ReadingFetchType::weekly, {key(a), key(a + 91 * kDay), key(a + 182 * kDay)},
       {{a}, {a + 91 * kDay}, {a + 182 * kDay}});
  auto runs = model_->buildChartEntries(DataSetType::systolic);
  // The first run is the lone point before the gaps. The second gap starts where the first ends,
  // so it extends that run and opens no new one.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(xs(runs[1]), (std::vector<double>{0, 1, 2}));
}

// Calls tooltipText directly with a key, the readings of its period and the values to print. The
// first line names the period and the second has the values, with the average prefix once the
// period holds more than one reading.
TEST_F(HistoryBPCompressedViewModelTest, TooltipsNameThePeriodAndItsAverages) {
  const int64_t ten = kMonday + 10 * kHour;
  // Six days on is Jan 03, 2026, so this week crosses the new year and its label must write both
  // years. A week inside one year writes the year once, at the end.
  const int64_t dec28 = 1'766'880'000;  // Sun 2025-12-28 00:00 UTC
  struct Case {
    ReadingFetchType type;
    ReadingDate periodKey;
    std::vector<Reading> period;
    DataSetType series;
    bool nocturnal;
    std::string expected;
  };
  // Taken from the model, so the expected texts follow the localized word for the average.
  const std::string avg = model_->averageSeparator;
  // Half-yearly blood pressure names the whole week while pulse names one day; yearly names the
  // month. A daily tooltip keeps its line break but has no period name, and a diastolic one has no
  // text at all.
  const std::vector<Case> cases = {
      {ReadingFetchType::weekly,
       key(kMonday),
       {{ten, 118, 76}},
       DataSetType::systolic,
       false,
       "Jan 06, 2025\n118/76"},
      {ReadingFetchType::weekly,
       key(kMonday),
       {{ten}, {ten + 60}, {ten + 120}},
       DataSetType::systolic,
       false,
       "Jan 06, 2025\n" + avg + "120/80"},
      {ReadingFetchType::all,
       key(ten),
       {{ten + 60}, {ten + 120}},
       DataSetType::pulse,
       false,
       "10:00 AM - 10:59 AM\n" + avg + "60"},
      {ReadingFetchType::all,
       key(ten + 300),
       {{ten + 300, 120, 80, 60, 3}},
       DataSetType::pulse,
       true,
       "10:05 AM\n60"},
      {ReadingFetchType::halfYearly,
       key(dec28),
       {{dec28}},
       DataSetType::systolic,
       false,
       "Dec 28, 2025 - Jan 03, 2026\n120/80"},
      {ReadingFetchType::halfYearly,
       key(kMonday - kDay),
       {{kMonday}},
       DataSetType::systolic,
       false,
       "Jan 05 - Jan 11, 2025\n120/80"},
      {ReadingFetchType::halfYearly,
       key(dec28),
       {{dec28}},
       DataSetType::pulse,
       false,
       "Dec 28, 2025\n60"},
      {ReadingFetchType::yearly,
       key(kMonday - 5 * kDay),
       {{kMonday}},
       DataSetType::systolic,
       false,
       "Jan 2025\n120/80"},
      {ReadingFetchType::daily, key(kMonday), {{ten}}, DataSetType::systolic, false, "\n120/80"},
      {ReadingFetchType::weekly, key(kMonday), {{ten}}, DataSetType::diastolic, false, ""},
  };
  const auto white = vantaline::colorFromHexString("#ffffff", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    model_->fetchType = c.type;
    std::vector<BloodPressure> period;
    for (const auto& r : c.period)
      period.push_back(make(r));
    const auto red = platform::graphics::Color{1, 0, 0, 1};
    // The printed numbers are passed in, not averaged by the call. All readings of a case have the
    // same values, so those of the first serve as the average.
    const auto tip =
        model_->tooltipText(c.periodKey, period, c.series, period[0].systolic(),
                            period[0].diastolic(), period[0].pulse(), red, c.nocturnal);
    EXPECT_EQ(text(tip), c.expected);
    // The diastolic case has no text, and so possibly no run: front() and back() on an empty list
    // would be undefined.
    if (c.expected.empty())
      continue;
    const auto& runs = tip.runs();
    // The last run holds the values. Systolic text takes the colour passed in, while pulse text
    // ignores it and is white for a nocturnal reading or dark blue otherwise.
    EXPECT_EQ(runs.back().attributes.foregroundColor,
              c.series == DataSetType::pulse
                  ? (c.nocturnal ? white : vantaline::colorFromHexString("#0A1F44", 1))
                  : red);
    if (c.nocturnal) {
      EXPECT_EQ(runs.front().attributes.foregroundColor, white);
    }
  }
}

// The user's 24-hour clock (a locale without AM/PM) writes the hour labels in that form.
TEST_F(HistoryBPCompressedViewModelTest, HourTooltipsFollowTheUsers24HourClock) {
  const int64_t ten = kMonday + 10 * kHour;
  platform::Locale::setCurrent(platform::Locale("en_GB"));
  // Checked first, so that a locale that isn't taken up fails here and not as a puzzling label
  // below. TearDown clears the locale.
  ASSERT_EQ(vantaline::UserProfileManager::is24HourTime(), std::optional<bool>(true));
  model_->fetchType = ReadingFetchType::all;
  const std::vector<BloodPressure> two = {make({ten + 60}), make({ten + 120})};
  EXPECT_EQ(text(model_->tooltipText(key(ten), two, DataSetType::pulse, 120, 80, 60,
                                     platform::graphics::Color::black(), false)),
            "10:00 - 10:59\n" + model_->averageSeparator + "60");
  // A single reading under its own key, 10:05, gives one time in place of the hour's range and no
  // average prefix.
  const std::vector<BloodPressure> one = {make({ten + 300})};
  EXPECT_EQ(text(model_->tooltipText(key(ten + 300), one, DataSetType::systolic, 120, 80, 60,
                                     platform::graphics::Color::black(), false)),
            "10:05\n120/80");
}

// Periods are cut in the local time of the reading's own zone, and the key is the instant at which
// that local period starts, together with the offset. Readings of the same instant in two zones
// can therefore give two keys.
TEST_F(HistoryBPCompressedViewModelTest, PeriodKeysAreTheStartsOfEachReadingsOwnPeriod) {
  const int64_t ten = kMonday + 10 * kHour;
  struct Case {
    ReadingFetchType type;
    std::vector<Reading> list;
    std::vector<ReadingDate> keys;
  };
  const std::vector<Case> cases = {
      // 10:05 and 10:40 at +09:00: the hour 10:00 there.
      {ReadingFetchType::all,
       {{ten - 9 * kHour + 300, 120, 80, 60, 1, "", 0, "32400"},
        {ten - 9 * kHour + 2400, 120, 80, 60, 1, "", 0, "32400"}},
       {key(ten - 9 * kHour, 32400)}},
      // 10:10, 10:50 and 11:10 at +05:30: the hours 10:00 and 11:00 there; the first instant
      // at GMT falls in another zone's hour.
      {ReadingFetchType::all,
       {{ten - 19800 + 600, 120, 80, 60, 1, "", 0, "19800"},
        {ten - 19800 + 600},
        {ten - 19800 + 3000, 120, 80, 60, 1, "", 0, "19800"},
        {ten - 19800 + 4200, 120, 80, 60, 1, "", 0, "19800"}},
       {key(ten - 19800, 19800), key(ten - 6 * kHour), key(ten - 19800 + kHour, 19800)}},
      // 23:30 and 00:10 at -05:00: two local days.
      {ReadingFetchType::weekly,
       {{kMonday + 23 * kHour + 1800 + 5 * kHour, 120, 80, 60, 1, "", 0, "-18000"},
        {kMonday + kDay + 600 + 5 * kHour, 120, 80, 60, 1, "", 0, "-18000"}},
       {key(kMonday + 5 * kHour, -18000), key(kMonday + kDay + 5 * kHour, -18000)}},
      // Every second its own key; a value of 0 gives none.
      {ReadingFetchType::halfYearly,
       {{ten}, {ten}, {ten + 1}, {ten + 2, 0, 0, 0}},
       {key(ten), key(ten + 1)}},
      {ReadingFetchType::yearly, {{ten}, {ten + 3 * kDay}}, {key(kMonday - 5 * kDay)}},
      // 22:00 on a month's last day at GMT is the next month at +03:00.
      {ReadingFetchType::yearly,
       {{kMonday - 5 * kDay - 2 * kHour},
        {kMonday - 5 * kDay - 2 * kHour, 120, 80, 60, 1, "", 0, "10800"}},
       {key(kMonday - 5 * kDay - 31 * kDay), key(kMonday - 5 * kDay - 3 * kHour, 10800)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // No axis keys are given, since readingDateKeys works from the loaded readings.
    plot(c.type, {}, c.list);
    // The argument picks the series: false asks for blood pressure, true for pulse.
    EXPECT_EQ(model_->readingDateKeys(false), c.keys);
  }
  // A reading without a pulse gives no pulse key.
  plot(ReadingFetchType::weekly, {}, {{ten, 120, 80, 0}});
  // The reading has 120/80 but pulse 0, and a value of 0 counts as not measured. The pulse graph
  // is thus empty while the blood-pressure graph is not.
  EXPECT_TRUE(model_->readingDateKeys(true).empty());
  EXPECT_FALSE(model_->hasGraphReadings(true));
  EXPECT_TRUE(model_->hasGraphReadings(false));
}

TEST_F(HistoryBPCompressedViewModelTest, VisibleEdgesSkipPlaceholdersAndSetTheRange) {
  const ReadingDate a = key(kMonday);
  const ReadingDate b = key(kMonday + 100 * kDay);
  model_->fetchType = ReadingFetchType::weekly;
  model_->dataSourceArray = {a, HistoryBloodPressureCompressedViewModel::kPlaceholder,
                             HistoryBloodPressureCompressedViewModel::kPlaceholder, b};
  // Both edges stand on placeholders. The lower one moves right to the next key and the upper one
  // moves left, so over a stretch of placeholders they cross: lower is b and upper is a.
  auto [lower, upper] = model_->visibleReadingDates(1, 2);
  EXPECT_EQ(lower, b);
  EXPECT_EQ(upper, a);
  // Positions off either end are brought back to the first and the last element.
  std::tie(lower, upper) = model_->visibleReadingDates(-5, 99);
  EXPECT_EQ(lower, a);
  EXPECT_EQ(upper, b);
  model_->dataSourceArray.clear();
  std::tie(lower, upper) = model_->visibleReadingDates(0, 3);
  // An empty axis has no key to give, so the current time stands in.
  EXPECT_EQ(lower.date, Date(kNow));

  // `all` on one day: from the lower key to that day's end.
  model_->fetchType = ReadingFetchType::all;
  // The last key is 15:00, yet the range ends at 23:59:59 of that Monday. Range ends are
  // inclusive, hence the one second taken off the next midnight.
  model_->setReadingRange(key(kMonday + 9 * kHour), key(kMonday + 15 * kHour));
  EXPECT_EQ(model_->readingStartDate, Date(kMonday + 9 * kHour));
  EXPECT_EQ(model_->readingEndDate, Date(kMonday + kDay - 1));
  // yearly: the upper month to its last second.
  const int64_t march1 = 1'740'787'200;  // 2025-03-01 00:00 UTC
  model_->fetchType = ReadingFetchType::yearly;
  // The upper key is March 1, and its month has 31 days, so the range ends one second before April
  // 1.
  model_->setReadingRange(key(kMonday), key(march1));
  EXPECT_EQ(model_->readingEndDate, Date(march1 + 31 * kDay - 1));
  model_->fetchType = ReadingFetchType::weekly;
  model_->setReadingRange(key(kMonday), key(kMonday + 6 * kDay));
  EXPECT_EQ(model_->readingEndDate, Date(kMonday + 7 * kDay - 1));
}

// The size depends on the period and on how many readings there are: weekly gives 50 for 150
// readings but 87 for 300. It may be larger than the list, as with 517 for 401 monthly readings.
TEST_F(HistoryBPCompressedViewModelTest, PageSizesFollowThePeriodAndTheListLength) {
  struct Case {
    ReadingFetchType type;
    size_t count;
    int64_t size;
  };
  for (const auto& c : std::vector<Case>{{ReadingFetchType::weekly, 150, 50},
                                         {ReadingFetchType::weekly, 300, 87},
                                         {ReadingFetchType::all, 100, 10},
                                         {ReadingFetchType::all, 480, 20},
                                         {ReadingFetchType::monthly, 401, 517},
                                         {ReadingFetchType::yearly, 1800, 600},
                                         {ReadingFetchType::halfYearly, 2400, 2400},
                                         {ReadingFetchType::daily, 40, 10}}) {
    SCOPED_TRACE(c.count);
    model_->fetchType = c.type;
    // Blank readings will do, because only their number matters to the page size.
    model_->bpReadingsList.assign(c.count, BloodPressure());
    EXPECT_EQ(model_->pageSize(), c.size);
  }
}

TEST_F(HistoryBPCompressedViewModelTest, PagesHandTheNewestReadingsToTheGraph) {
  std::vector<Reading> list;
  // Written newest first, one reading an hour going back from now; the values vary so that the
  // readings aren't all alike.
  for (int i = 0; i < 120; ++i)
    list.push_back({kNow - (i + 1) * kHour, 100 + i % 30, 60 + i % 20, 50 + i % 25});
  plot(ReadingFetchType::all, {}, list);
  // Takes the readings set by plot as the full list, bpReadingsList, and leaves just the newest
  // page in readings.
  model_->resetPaging();
  ASSERT_EQ(model_->bpReadingsList.size(), 120u);
  EXPECT_EQ(model_->pageSize(), 10);
  ASSERT_EQ(model_->readings.size(), 10u);
  // A page is kept oldest first, so its last element is the newest reading, while fromDate is the
  // time of its oldest, ten hours back.
  EXPECT_EQ(model_->readings.back().startDate(), (kNow - kHour) * 1000);
  EXPECT_EQ(model_->fromDate, Date(kNow - 10 * kHour));
  // Twelve pages of 10 cover the 120 readings, so the later calls find nothing to add. The index
  // starts at 1 and reaches 21 after twenty calls.
  for (int i = 0; i < 20; ++i)
    model_->loadNextPage();
  // Past the end the page is the whole list: nothing twice, the index still grows.
  EXPECT_EQ(model_->readings.size(), 120u);
  EXPECT_EQ(model_->pageIndex, 21);
  EXPECT_TRUE(std::is_sorted(model_->readings.begin(), model_->readings.end(),
                             [](const BloodPressure& a, const BloodPressure& b) {
                               return a.measurementLocalDate() < b.measurementLocalDate();
                             }));
  plot(ReadingFetchType::weekly, {},
       {{kNow - kHour, 120, 80, 0},
        {kNow - 2 * kHour, 110, 70, 65},
        {kNow - 3 * kHour, 130, 90, 72}});
  model_->resetPaging();
  // The least blood-pressure value is the lowest diastolic, 70. For the pulse the missing value 0
  // is skipped, so the answer is 65.
  EXPECT_EQ(model_->minimumValue(false), 70);
  EXPECT_EQ(model_->minimumValue(true), 65);
}

// From the app's database: the period choice is stored (never custom), custom loads at once, and
// only the newest request's fetch is applied.
TEST_F(HistoryBPCompressedViewModelTest, ChoosingAPeriodLoadsTheDatabaseAndStoresTheChoice) {
  int posts = 0;
  // The observer captures the local counter by reference, so it must be removed before the test
  // returns; a later post would otherwise write to a dead variable.
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      vantaline::notificationname::updateHistoryBloodPressureView(),
      [&](const platform::Notification&) { ++posts; });
  {
    auto database = platform::db::Database::open();
    ASSERT_TRUE(database);
    ASSERT_TRUE((*database)->write([&] {
      // One reading a day for 60 days, with a nocturnal one every seventh, starting with the
      // newest.
      for (int i = 0; i < 60; ++i) {
        auto reading = make({kNow - (i + 1) * kDay, 120 + i % 10, 80, 60, i % 7 == 0 ? 3 : 1});
        (*database)->add(reading, platform::db::UpdatePolicy::all);
      }
    }));
  }
  auto defaults = platform::UserDefaults::standard();
  // Reads the stored choice anew at each call, so the same lambda serves before and after a
  // change.
  const auto stored = [&] { return defaults->objectForKey("bpHistorySelectedGraphChoice"); };

  model_->selectFetchType(ReadingFetchType::weekly);
  EXPECT_EQ(stored().longLongValue(), 2);
  // This fetch finishes later, on the run loop, so the loop is turned until the first post
  // arrives. The choice itself was already stored by then.
  ASSERT_TRUE(
      platform::RunLoop::main().runUntil([&] { return posts >= 1; }, std::chrono::seconds(30)));
  EXPECT_EQ(model_->bpReadingsList.size(), 60u);
  EXPECT_EQ(model_->readings.size(), 50u);
  EXPECT_TRUE(model_->hasNocturnalReading);
  EXPECT_EQ(model_->historyBPReadings.size(), 50u);
  // The list is newest first, the reverse of the order in readings.
  EXPECT_EQ(model_->historyBPReadings.front().startDate(), (kNow - kDay) * 1000);

  // An `all` fetch overtaken by a custom range: the range stays.
  posts = 0;
  // Not waited for: its fetch is still open when the custom range below is asked for.
  model_->selectFetchType(ReadingFetchType::all);
  // Readings lie at whole days before now, so the extra hour puts the tenth well inside the range
  // and leaves the eleventh out, which makes ten.
  model_->startDate = Date(kNow - 10 * kDay - kHour);
  model_->endDate = Date(kNow);
  model_->selectFetchType(ReadingFetchType::custom);
  EXPECT_EQ(posts, 1) << "custom loads at once";
  // Still the value stored for the all period, since choosing custom doesn't overwrite it.
  EXPECT_EQ(stored().longLongValue(), 5);
  EXPECT_EQ(model_->bpReadingsList.size(), 10u);
  // The condition is never met, so the loop just runs for 300 ms and gives the older fetch time to
  // arrive.
  platform::RunLoop::main().runUntil([] { return false; }, std::chrono::milliseconds(300));
  EXPECT_EQ(model_->bpReadingsList.size(), 10u) << "the stale fetch is ignored";
  EXPECT_EQ(posts, 1);
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(HistoryBPCompressedViewModelTest, TheAxisRunsThroughEveryPeriodAndCutsLongStretches) {
  const int64_t march1 = 1'740'787'200;  // 2025-03-01 00:00 UTC
  const int64_t ph = HistoryBloodPressureCompressedViewModel::kPlaceholder;
  struct Case {
    std::string name;
    ReadingFetchType type;
    std::vector<int64_t> readingTimes;
    // Full length of the axis, placeholders included.
    size_t count;
    std::vector<size_t> placeholders;  // positions holding a placeholder
  };
  // Both ends count, so 720 hours make 721 keys and 36 months make 37. One hour or one month more,
  // and the stretch becomes six placeholders between the two outer keys. Weekly puts in three
  // instead, and the daily period has no axis.
  const std::vector<Case> cases = {
      {"weekly 1 and 5 March",
       ReadingFetchType::weekly,
       {march1 + kHour, march1 + 4 * kDay},
       5,
       {}},
      {"weekly same day", ReadingFetchType::weekly, {march1 + kHour, march1 + 2 * kHour}, 1, {}},
      {"weekly 100 days", ReadingFetchType::weekly, {march1, march1 + 100 * kDay}, 5, {1, 2, 3}},
      {"monthly 400 days",
       ReadingFetchType::monthly,
       {march1, march1 + 400 * kDay},
       8,
       {1, 2, 3, 4, 5, 6}},
      {"all 720 hours", ReadingFetchType::all, {march1, march1 + 720 * kHour}, 721, {}},
      {"all 721 hours",
       ReadingFetchType::all,
       {march1, march1 + 721 * kHour},
       8,
       {1, 2, 3, 4, 5, 6}},
      {"yearly 36 months", ReadingFetchType::yearly, {march1, 1'835'481'600}, 37, {}},
      {"yearly 37 months",
       ReadingFetchType::yearly,
       {march1, 1'838'160'000},
       8,
       {1, 2, 3, 4, 5, 6}},
      {"daily", ReadingFetchType::daily, {march1, march1 + kDay}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Reading> list;
    for (int64_t t : c.readingTimes)
      list.push_back({t});
    plot(c.type, {}, list);
    // A made-up earlier length, so that the count of new positions can be told from the full
    // length. The empty daily axis gives 0 - 2 = -2, so the difference isn't held at zero.
    model_->oldDataSourceCount = 2;
    model_->buildDataSource(vantaline::GraphType::bloodPressure);
    const auto& axis = model_->dataSourceArray;
    ASSERT_EQ(axis.size(), c.count);
    EXPECT_EQ(model_->newCalculatedDatSourceCount, static_cast<int64_t>(c.count) - 2);
    std::vector<size_t> placeholders;
    // A position holds either a key or an integer, and the integer must be the placeholder value.
    for (size_t i = 0; i < axis.size(); ++i)
      if (const auto* v = std::get_if<int64_t>(&axis[i])) {
        EXPECT_EQ(*v, ph);
        placeholders.push_back(i);
      }
    EXPECT_EQ(placeholders, c.placeholders);
    // An axis begins and ends with a real key. The check is skipped for an empty axis, where
    // front() and back() would be undefined.
    if (c.count > 0) {
      EXPECT_TRUE(std::holds_alternative<ReadingDate>(axis.front()));
      EXPECT_TRUE(std::holds_alternative<ReadingDate>(axis.back()));
    }
  }
}

TEST_F(HistoryBPCompressedViewModelTest, AnHourWithANocturnalReadingOpensUp) {
  const int64_t ten = kMonday + 10 * kHour;
  // The same three readings are run twice and differ only in the mode of the middle one, so that
  // alone decides whether the hour opens.
  for (const int64_t mode : {3, 1}) {
    SCOPED_TRACE(mode);
    plot(ReadingFetchType::all, {}, {{ten + 300}, {ten + 1200, 120, 80, 60, mode}, {ten + 2400}});
    model_->buildDataSource(vantaline::GraphType::bloodPressure);
    const std::vector<vantaline::CompressedDataSourceElement> opened = {
        key(ten), key(ten + 300), key(ten + 1200), key(ten + 2400), key(ten + kHour)};
    if (mode == 3) {
      EXPECT_EQ(model_->dataSourceArray, opened);
      // All three readings of the opened hour are gathered here, not just the nocturnal one.
      EXPECT_EQ(model_->nocturnalReadings.size(), 3u);
      // Each opened key plots its own reading.
      auto systolic = model_->buildChartEntries(DataSetType::systolic);
      // The hour key at 0 and the next hour's key at 4 get no point, so the points are at 1, 2 and
      // 3.
      EXPECT_EQ(xs(systolic[0]), (std::vector<double>{1, 2, 3}));
    } else {
      EXPECT_EQ(model_->dataSourceArray,
                (std::vector<vantaline::CompressedDataSourceElement>{key(ten)}));
      EXPECT_TRUE(model_->nocturnalReadings.empty());
    }
  }
}

TEST_F(HistoryBPCompressedViewModelTest, PagingTestAndIndexLookup) {
  std::vector<Reading> list;
  for (int i = 0; i < 120; ++i)
    list.push_back({kNow - (i + 1) * kDay});
  plot(ReadingFetchType::weekly, {}, list);
  model_->resetPaging();
  model_->buildDataSource(vantaline::GraphType::bloodPressure);
  // One reading a day, so the first page of 50 gives 50 consecutive day keys.
  EXPECT_EQ(model_->dataSourceArray.size(), 50u);
  EXPECT_FALSE(model_->needsMoreReadings()) << "50 new positions are more than 4 windows";
  // With 30 positions counted as old, the rebuild finds 20 new ones. That is fewer than four
  // windows of seven, 28, so another page is wanted. The rebuild is needed because the count is
  // worked out there.
  model_->oldDataSourceCount = 30;
  model_->buildDataSource(vantaline::GraphType::bloodPressure);
  EXPECT_TRUE(model_->needsMoreReadings());
  // Ends because every page adds readings until the whole list is loaded.
  while (model_->readings.size() < model_->bpReadingsList.size())
    model_->loadNextPage();
  EXPECT_FALSE(model_->needsMoreReadings()) << "everything is loaded";

  // The position of a local time: the pair of keys holding it, less the window and one.
  model_->buildDataSource(vantaline::GraphType::bloodPressure);
  const int64_t last = static_cast<int64_t>(model_->dataSourceArray.size()) - 1;
  // Monday 13:00 lies between the last two keys, Monday and Tuesday. The axis now has 120 days, so
  // last is 119 and the answer is 111.
  EXPECT_EQ(model_->dataSourceIndex((kNow - 2 * kDay + kHour) * 1000), last - 7 - 1);
  // The time is past the last key, so no pair holds it and the answer is the length of the axis,
  // one past the last position. The single-key axis below gives 1 for the same reason.
  EXPECT_EQ(model_->dataSourceIndex(kNow * 1000), last + 1);
  model_->dataSourceArray = {key(kMonday)};
  EXPECT_EQ(model_->dataSourceIndex(kMonday * 1000), 1);
  // Placeholders before the first key are passed over safely.
  model_->dataSourceArray = {HistoryBloodPressureCompressedViewModel::kPlaceholder, key(kMonday)};
  EXPECT_EQ(model_->dataSourceIndex(kMonday * 1000), 2);
}

TEST_F(HistoryBPCompressedViewModelTest, HalfYearlyWeeksStartTheirWeekAndCutAfterTwoYears) {
  const int64_t wednesday = kMonday + 2 * kDay + 9 * kHour;  // Wed 2025-01-08 09:00
  const int64_t sunday = kMonday - kDay;                     // its week's Sunday, 00:00
  // Two weeks apart: the weeks of 5, 12 and 19 January, so the empty week between the readings has
  // its place on the axis too.
  plot(ReadingFetchType::halfYearly, {}, {{wednesday}, {wednesday + 14 * kDay}});
  model_->buildDataSource(vantaline::GraphType::bloodPressure);
  const auto& axis = model_->dataSourceArray;
  ASSERT_FALSE(axis.empty());
  EXPECT_EQ(std::get<ReadingDate>(axis.front()), key(sunday))
      << "the first reading yields the start of its week, at midnight";
  EXPECT_EQ(axis.size(), 3u);

  // A key more than 24 months after the last: the previous key, six placeholders, the new week.
  const int64_t later = wednesday + 800 * kDay;
  plot(ReadingFetchType::halfYearly, {}, {{wednesday}, {wednesday + 7 * kDay}, {later}});
  model_->buildDataSource(vantaline::GraphType::bloodPressure);
  // [week 5 Jan, week 12 Jan, the second key itself, 6 placeholders, the new key's week]
  ASSERT_EQ(model_->dataSourceArray.size(), 10u);
  EXPECT_EQ(std::get<ReadingDate>(model_->dataSourceArray[1]), key(sunday + 7 * kDay));
  // Unlike the other keys, this one stays at Wednesday 09:00 and isn't moved to the start of its
  // week.
  EXPECT_EQ(std::get<ReadingDate>(model_->dataSourceArray[2]), key(wednesday + 7 * kDay));
  // Positions 3 to 8 are the six placeholders; position 9 is the week of the late reading.
  for (size_t i = 3; i < 9; ++i)
    EXPECT_TRUE(std::holds_alternative<int64_t>(model_->dataSourceArray[i]));
}

TEST_F(HistoryBPCompressedViewModelTest, ListHelpersDeletionAndNotes) {
  // One plain reading, one "ppw" reading without AFib and one with it. Only the last has both
  // marks, so it is the one that removingPPWAFibReadings drops.
  const std::vector<Reading> list = {{kMonday},
                                     {kMonday + kHour, 120, 80, 60, 1, "ppw", 0},
                                     {kMonday + 2 * kHour, 120, 80, 60, 1, "ppw", 1}};
  plot(ReadingFetchType::weekly, {}, list);
  const auto& r = model_->readings;
  EXPECT_EQ(HistoryBloodPressureCompressedViewModel::removingPPWAFibReadings(r).size(), 2u);
  // Readings lie on both bounds and in the middle, yet two come back: one bound is left out, so
  // ranges laid end to end don't count a reading twice.
  EXPECT_EQ(HistoryBloodPressureCompressedViewModel::readingsBetween(r, kMonday * 1000,
                                                                     (kMonday + 2 * kHour) * 1000)
                .size(),
            2u);
  // The time asked for is 999 ms past the reading, which still matches, since the comparison is by
  // whole seconds.
  EXPECT_EQ(
      HistoryBloodPressureCompressedViewModel::readingsMeasured(r, kMonday * 1000 + 999).size(),
      1u);
  // A reading that isn't in the list removes nothing.
  EXPECT_EQ(HistoryBloodPressureCompressedViewModel::removeReading(make({kNow}), r).size(), 3u);

  model_->resetPaging();
  model_->prepareHistoryReadings();
  ASSERT_EQ(model_->historyBPReadings.size(), 3u);
  // Row 3 is one past the last of three rows and gives no reading, so a stale index path does no
  // harm.
  EXPECT_FALSE(model_->reading({0, 3}));
  EXPECT_TRUE(model_->reading({0, 2}));
  model_->expandAllNotes(true);
  EXPECT_EQ(model_->expandedNotesCellIndexPaths.size(), 3u);
  model_->expandAllNotes(false);
  EXPECT_TRUE(model_->expandedNotesCellIndexPaths.empty());
  // Points at the row about to be deleted, to show that deletion drops the selection too and
  // doesn't leave it on the reading that moves up.
  model_->selectedIndexPath = platform::ui::IndexPath{0, 1};
  model_->deleteReading(model_->historyBPReadings[1]);
  EXPECT_EQ(model_->bpReadingsList.size(), 2u);
  EXPECT_EQ(model_->historyBPReadings.size(), 2u);
  EXPECT_FALSE(model_->selectedIndexPath);
  // Rows other than 1 and 2, which stand for morning and evening, leave both flags off.
  for (const int index : {0, 3}) {
    model_->applyMorningEveningFilter(index);
    EXPECT_FALSE(model_->showMorningReadingsOnly);
    EXPECT_FALSE(model_->showEveningReadingsOnly);
  }
}

// The list shows only morning readings: a page short of them loads the next page and posts once.
TEST_F(HistoryBPCompressedViewModelTest, TheMorningListRefillsFromTheNextPage) {
  int posts = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      vantaline::notificationname::updateHistoryBloodPressureView(),
      [&](const platform::Notification&) { ++posts; });
  std::vector<Reading> list;
  // Each day has a reading at 07:00 and one at 20:00, so half of the 200 readings pass the morning
  // filter.
  for (int day = 1; day <= 100; ++day) {
    const int64_t midnight = kMonday - day * kDay;
    list.push_back({midnight + 7 * kHour});
    list.push_back({midnight + 20 * kHour});
  }
  plot(ReadingFetchType::weekly, {}, list);
  model_->isShowingGraph = false;
  // Set before resetPaging, which works out isFilterOn and the filtered list from it.
  model_->showMorningReadingsOnly = true;
  model_->resetPaging();
  EXPECT_TRUE(model_->isFilterOn);
  ASSERT_EQ(model_->filteredBpReadingsList.size(), 100u);
  EXPECT_EQ(model_->readings.size(), 50u);
  // The first page holds the newest 50 readings, of which 25 are morning ones. That is too few for
  // the list, so the call loads page 2 itself and ends with 50 out of 100.
  model_->prepareHistoryReadings();
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(model_->pageIndex, 2);
  ASSERT_EQ(model_->historyBPReadings.size(), 50u);
  // A set drops repeats, so its size of 50 proves that the refill didn't bring a reading in twice.
  std::set<int64_t> starts;
  for (const auto& r : model_->historyBPReadings) {
    starts.insert(r.startDate());
    EXPECT_EQ(r.startDate() / 1000 % kDay, 7 * kHour) << "a morning reading";
  }
  EXPECT_EQ(starts.size(), 50u);
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

}  // namespace
}  // namespace apptest::historybpcompressedviewmodeltest
