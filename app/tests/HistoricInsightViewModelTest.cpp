// The historic insights view model, its card cell and its tiles on the app database in Tokyo
// time: the dates kept per frequency, the kind of insights a date carries, the tiles of the period
// before a week's or month's first day with the tiles row's height, the period title, the two
// answers it reads, the region's insight header type, the card's look and average line, and the
// tiles' texts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "data/UserGoals.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "insights/HistoricInsightTableViewCell.h"
#include "insights/HistoricInsightTiles.h"
#include "insights/HistoricInsightViewModel.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "region/InsightDisplayConfiguration.h"
#include "tests/ActivityTestSupport.h"
#include "tests/VitalDataTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomTextView.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/Activity.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace apptest::historicinsightviewmodeltest {
namespace {

using platform::Array;
using platform::Date;
using platform::Dictionary;
using platform::Value;
using vantaline::AverageOfReadings;
using vantaline::HistoricInsightsFrequency;
using vantaline::HistoricInsightsViewType;
using vantaline::HistoricInsightViewModel;
using Tile = std::vector<AverageOfReadings>;

// The email serves as the signed-in user in SetUp() and as the owner of the goals and the profile
// stored below. The lookups by current user find those records only while the three agree.
constexpr const char* kUser = "his.toric@example.org";
// Midnights in Tokyo.
constexpr double kMar1 = 1709218800;   // a Friday
constexpr double kApr1 = 1711897200;   // a Monday, the first of the month
// 7 and 8 April sit side by side because a week starts on Sunday for some regions and on Monday
// for others. The same date can thus be weekly in one region and daily in another.
constexpr double kApr7 = 1712415600;   // a Sunday
constexpr double kApr8 = 1712502000;   // a Monday
constexpr double kApr10 = 1712674800;  // a Wednesday
constexpr double kHour = 3600;
constexpr double kDay = 86400;

// "#RRGGBB", with "AA" after it when not opaque; "none" without a colour.
std::string hex(const std::optional<platform::graphics::Color>& colour) {
  // A view without a colour must stay distinct from a transparent one, which comes out as
  // "#00000000".
  if (!colour)
    return "none";
  char text[10];
  // Rounds to the nearest byte rather than truncating, so a part that went through a double still
  // gives its original hex digits. For example 0.5 * 255 = 127.5 gives 128, printed as 80.
  auto byte = [](double part) { return static_cast<int>(std::lround(part * 255)); };
  std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(colour->red), byte(colour->green),
                byte(colour->blue));
  // The colour is copied out before the alpha step, because that step writes over the same buffer.
  std::string out = text;
  if (colour->alpha < 1) {
    std::snprintf(text, sizeof text, "%02X", byte(colour->alpha));
    out += text;
  }
  return out;
}

// Builds one insight in the shape that buildCellModels() reads. Without an id it gets one made
// from its message, so "pressure" has the id "m-pressure" and the title "Title pressure". Passing
// an id lets a test supply a built-in one.
Dictionary insight(int64_t type, const std::string& message, const std::string& messageId = "") {
  return Dictionary{{"typeCode", Value(type)},
                    {"message", Value(message)},
                    {"title", Value("Title " + message)},
                    {"messageId", Value(messageId.empty() ? "m-" + message : messageId)},
                    {"createdDate", Value(int64_t{1712000000000})}};
}

// Gives each test a signed-in user, a fixed present time and helpers that write records to the
// database. The card tests derive from it as well, so a change to the user or the clock here
// reaches them too.
class HistoricInsightViewModelTest : public VitalDataTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, since the user and the clock time are set on top of the
    // environment it prepares.
    VitalDataTest::SetUp();
    vantaline::UserProfileManager::setCurrentUserEmail(kUser);
    // Now is held at 10 April, 10:00 in Tokyo. Tests can therefore compare Date::now() exactly
    // with a date that the view model took at another moment.
    platform::Clock::source().asVirtualClock()->setWallTime(Date(kApr10 + 10 * kHour));
  }
  void add(platform::db::Object record) {
    // ASSERT_TRUE returns from this helper only, so after a failed write the calling test still
    // runs on, already marked as failed.
    ASSERT_TRUE(database_->write([&] { database_->add(record, platform::db::UpdatePolicy::all); }));
  }
  void storePressure(double seconds, int64_t systolic, int64_t diastolic) {
    vantaline::BloodPressure reading;
    // Test times are in seconds and records hold milliseconds, hence the factor of 1000.
    reading.setStartDate(static_cast<int64_t>(seconds * 1000));
    // The zone is an offset in seconds written as text: 9 hours * 3600 = 32400, which is Tokyo.
    // The start date and the zone are set before updateMeasurementLocalDate(), which takes no
    // arguments and so can only work from what the reading already holds.
    reading.setTimeZone("32400");
    reading.updateMeasurementLocalDate();
    reading.setSystolic(systolic);
    reading.setDiastolic(diastolic);
    reading.setPulse(60);
    add(reading);
  }
  void storeWeight(double seconds, double kilograms) {
    vantaline::Weight reading;
    reading.setStartDate(static_cast<int64_t>(seconds * 1000));
    reading.setTimeZone("32400");
    reading.updateMeasurementLocalDate();
    reading.setMeasurement(kilograms);
    add(reading);
  }
  void storeSteps(double day, double steps) {
    vantaline::Activity activity;
    // One start value goes to both the activity and its steps measure, so the two cannot differ in
    // time.
    const auto start = static_cast<int64_t>(day * 1000);
    activity.setStartDate(start);
    activity.setSteps(vantaline::testing::activityMeasure<vantaline::ActivitySteps>(start, steps));
    add(activity);
    vantaline::UserGoals goals;
    // A steps tile shows a percentage of this goal, not a count: 5000 steps of 10000 give the 50
    // expected below. Changing the goal changes those expectations.
    goals.setSteps(10000);
    ASSERT_TRUE(vantaline::UserGoals::save(goals, kUser, *database_));
  }
  // A view model of the region on the daily view of that day.
  static HistoricInsightViewModel dailyOn(double day, std::optional<std::string> region = "NA") {
    // The frequency is left at its default, which the callers rely on being daily. The date is
    // then stored as the daily one, and the view type is worked out from the same date in local
    // time.
    HistoricInsightViewModel model(std::move(region));
    model.setSelectedDate(Date(day));
    model.updateInsightsViewType(Date(day), false);
    return model;
  }
};

TEST_F(HistoricInsightViewModelTest, TheDateIsKeptForTheCurrentFrequencyOnly) {
  const Date now = Date::now();
  // Differs from now on purpose, so a date that was stored can be told from one that was left
  // alone.
  const Date chosen(kMar1);
  struct Case {
    HistoricInsightsFrequency frequency;
    Date daily, weekly, monthly;
  } cases[] = {
      {HistoricInsightsFrequency::daily, chosen, now, now},
      {HistoricInsightsFrequency::weekly, now, chosen, now},
      {HistoricInsightsFrequency::monthly, now, now, chosen},
      {HistoricInsightsFrequency::none, now, now, now},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(vantaline::rawValue(c.frequency)));
    HistoricInsightViewModel model(std::nullopt);
    // The frequency has to be set before the date, because setSelectedDate() stores only into the
    // date of the frequency in force at that moment.
    model.selectedFrequency = c.frequency;
    model.setSelectedDate(chosen);
    EXPECT_EQ(model.dailySelectedDate, c.daily);
    EXPECT_EQ(model.weeklySelectedDate, c.weekly);
    EXPECT_EQ(model.monthlySelectedDate, c.monthly);
    // With no frequency there is nowhere to keep the chosen date, so the getter answers with now.
    EXPECT_EQ(model.selectedDate(), c.frequency == HistoricInsightsFrequency::none ? now : chosen);
  }
}

// The month is tested before the week: 1 April 2024 is a Monday, the first weekday for "EU", and
// still counts as monthly. The weekly kind falls on Monday for "EU" and on Sunday for "NA" or
// without a region.
TEST_F(HistoricInsightViewModelTest, TheFirstOfAMonthIsMonthlyTheRegionsFirstWeekdayWeekly) {
  struct Case {
    double date;
    bool isUTC;
    std::optional<std::string> region;
    HistoricInsightsViewType kind;
  } cases[] = {
      {kApr1 + 10 * kHour, false, "EU", HistoricInsightsViewType::monthly},
      {kApr8 + 10 * kHour, false, "EU", HistoricInsightsViewType::weekly},
      {kApr8, false, "NA", HistoricInsightsViewType::daily},
      {kApr7, false, "NA", HistoricInsightsViewType::weekly},
      {kApr7, false, "EU", HistoricInsightsViewType::daily},
      {kApr7, false, std::nullopt, HistoricInsightsViewType::weekly},
      {kApr10, false, "EU", HistoricInsightsViewType::daily},
      // 1 April 00:00 in Tokyo is still 31 March, a Sunday, in UTC.
      {kApr1, false, "NA", HistoricInsightsViewType::monthly},
      {kApr1, true, "NA", HistoricInsightsViewType::weekly},
      {kApr1, true, "EU", HistoricInsightsViewType::daily},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.date) + (c.isUTC ? " UTC " : " local ") +
                 c.region.value_or("none"));
    HistoricInsightViewModel model(c.region);
    // No date is selected on the model first, so the kind must come from the argument and the UTC
    // flag alone.
    model.updateInsightsViewType(Date(c.date), c.isUTC);
    EXPECT_EQ(model.insightsViewType, c.kind);
  }
}

TEST_F(HistoricInsightViewModelTest, TilesAverageThePeriodBeforeTheDayAndSizeTheirRow) {
  // March: two pressures, a step day and a weight; the reading at 1 April 00:00 is April's.
  storePressure(kMar1 + 9 * kHour, 120, 80);
  // Together with the first reading this averages to (120 + 130) / 2 = 125 over (80 + 90) / 2 =
  // 85.
  storePressure(kMar1 + 5 * kDay, 130, 90);
  // This reading lies exactly on the boundary. The period includes its first instant and excludes
  // its end, so the reading is missing from March's average and turns up in the week that starts
  // on 1 April.
  storePressure(kApr1, 180, 120);
  storeSteps(kMar1 + 2 * kDay, 5000);
  storeWeight(kMar1 + 3 * kDay, 72.5);

  // The model is made after the records are stored, because the tiles of a period are read once
  // and then kept.
  auto monthly = dailyOn(kApr1 + 8 * kHour);
  ASSERT_EQ(monthly.insightsViewType, HistoricInsightsViewType::monthly);
  EXPECT_TRUE(monthly.showsVitalTiles());
  ASSERT_TRUE(monthly.vitalTiles && monthly.vitalTiles->readings);
  // Tiles come in a fixed order of pressure, steps, weight, although the steps were stored for an
  // earlier day than the weight and the second pressure.
  EXPECT_EQ(
      *monthly.vitalTiles->readings,
      (std::vector<Tile>{
          {{"systolic", 125}, {"diastolic", 85}}, {{"numberOfSteps", 50}}, {{"weight", 72.5}}}));
  // Three tiles make one wide tile and one pair: 143 + 170 + 200 = 513. Only the first row of the
  // first section has this height; the other two paths tried below give -1.
  EXPECT_DOUBLE_EQ(monthly.rowHeight({0, 0}), 513);
  EXPECT_DOUBLE_EQ(monthly.rowHeight({1, 0}), -1);
  EXPECT_DOUBLE_EQ(monthly.rowHeight({0, 1}), -1);

  // The week before Monday 8 April holds the 1 April reading only: one tile.
  auto weekly = dailyOn(kApr8 + 8 * kHour, "EU");
  ASSERT_EQ(weekly.insightsViewType, HistoricInsightsViewType::weekly);
  EXPECT_TRUE(weekly.showsVitalTiles());
  EXPECT_EQ(*weekly.vitalTiles->readings,
            (std::vector<Tile>{{{"systolic", 180}, {"diastolic", 120}}}));
  // A single tile is the wide one, so the row is 143 + 170 = 313.
  EXPECT_DOUBLE_EQ(weekly.rowHeight({0, 0}), 313);

  // Tiles only on the daily frequency, and never on an ordinary day.
  auto chosenWeekly = dailyOn(kApr1 + 8 * kHour);
  chosenWeekly.selectedFrequency = HistoricInsightsFrequency::weekly;
  // The date is chosen again after the frequency changes, since dailyOn() stored it for the daily
  // frequency only. The view type is still monthly here, so it is the weekly frequency alone that
  // hides the tiles.
  chosenWeekly.setSelectedDate(Date(kApr1 + 8 * kHour));
  EXPECT_FALSE(chosenWeekly.showsVitalTiles());
  EXPECT_DOUBLE_EQ(chosenWeekly.rowHeight({0, 0}), -1);
  EXPECT_FALSE(dailyOn(kApr10).showsVitalTiles());
}

TEST_F(HistoricInsightViewModelTest, TheTilesOfAPeriodAreReadOnceUntilAnotherPeriodIsChosen) {
  storePressure(kMar1 + 9 * kHour, 120, 80);
  auto model = dailyOn(kApr1 + 8 * kHour);
  // The tiles have been read by the time this answers, so the weight stored next comes too late
  // for them.
  ASSERT_TRUE(model.showsVitalTiles());
  storeWeight(kMar1 + 3 * kDay, 70);
  // Still one tile, the pressure, which shows that the kept result was used. Its row height stays
  // that of one tile as well.
  EXPECT_EQ(model.vitalTilesFor(HistoricInsightsViewType::monthly)->readings->size(), 1u);
  EXPECT_DOUBLE_EQ(model.rowHeight({0, 0}), 313);
  // Another date reads its own period: February has nothing, March is read again.
  model.setSelectedDate(Date(kMar1 + 8 * kHour));
  // A period without records gives tiles with an empty list, which is different from having no
  // tiles at all. The monthly kind is passed explicitly because changing the date did not go with
  // an update of the view type.
  EXPECT_TRUE(model.vitalTilesFor(HistoricInsightsViewType::monthly)->readings->empty());
  model.setSelectedDate(Date(kApr1 + 8 * kHour));
  // Only the latest period is kept. Coming back to April's date reads March afresh and now finds
  // the weight beside the pressure.
  EXPECT_EQ(model.vitalTilesFor(HistoricInsightsViewType::monthly)->readings->size(), 2u);
}

TEST_F(HistoricInsightViewModelTest, APeriodTheCalendarCannotComputeGivesNoTiles) {
  storePressure(kMar1 + 9 * kHour, 120, 80);
  auto model = dailyOn(kApr1 + 8 * kHour);
  model.insightsViewType = HistoricInsightsViewType::monthly;
  // The field is written directly, bypassing setSelectedDate(). It is the date in use because the
  // model is on the daily frequency. March does hold a reading, so the missing tiles come from the
  // NaN date and not from an empty period.
  model.dailySelectedDate = Date(std::numeric_limits<double>::quiet_NaN());
  EXPECT_FALSE(model.vitalTilesFor(HistoricInsightsViewType::monthly));
  // The failed call also leaves no tiles from the earlier valid date behind, so the tiles row
  // disappears rather than showing an old period.
  EXPECT_FALSE(model.vitalTiles);
  EXPECT_FALSE(model.showsVitalTiles());
}

TEST_F(HistoricInsightViewModelTest, ThePeriodTitleNamesYesterdayTheWeekOrThePreviousMonth) {
  struct Case {
    HistoricInsightsViewType kind;
    double date;
    std::string title;
  } cases[] = {
      {HistoricInsightsViewType::daily, kApr10, "Yesterday"},
      {HistoricInsightsViewType::weekly, kApr8,
       vantaline::localized("historical_insights_snapshot_week_title")},
      {HistoricInsightsViewType::monthly, kMar1 + 8 * kHour, "February"},
      {HistoricInsightsViewType::monthly, kApr1, "March"},
  };
  for (const auto& c : cases) {
    HistoricInsightViewModel model(std::nullopt);
    model.setSelectedDate(Date(c.date));
    // The kind is set by hand instead of being derived from the date, so each title is tested for
    // exactly the kind named in its case. A monthly title names the month before the date: 1 April
    // gives "March".
    model.insightsViewType = c.kind;
    EXPECT_EQ(model.selectedPeriodTitle(), c.title);
  }
}

TEST_F(HistoricInsightViewModelTest, TheHistoricalAnswerReplacesClearsOrKeepsTheCards) {
  // Three insights go in but two cards come out, because the last one carries a built-in message
  // id and is left out.
  const Array two{Value(insight(132, "pressure")), Value(insight(133, "steps")),
                  Value(insight(134, "built-in", vantaline::UserInsight::builtInMessageIds()[0]))};
  struct Case {
    const char* name;
    Dictionary answer;
    size_t cards;
  } cases[] = {
      {"two insights, the built-in one left out",
       Dictionary{{"success", true},
                  {"data", Value(Array{Value(Dictionary{{"insights", Value(two)}})})}},
       2},
      {"an empty list clears", Dictionary{{"success", true}, {"data", Value(Array{})}}, 0},
      {"a first element without insights keeps",
       Dictionary{{"success", true}, {"data", Value(Array{Value(Dictionary{})})}}, 1},
      {"data a dictionary keeps",
       Dictionary{{"success", true}, {"data", Value(Dictionary{{"insights", Value(two)}})}}, 1},
      {"offline clears", Dictionary{{"success", false}, {"message", "NO_INTERNET_CONNECTION"}}, 0},
      {"another failure keeps", Dictionary{{"success", false}, {"message", "SERVER_ERROR"}}, 1},
      {"success as text keeps", Dictionary{{"success", "true"}, {"data", Value(Array{})}}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HistoricInsightViewModel model(std::nullopt);
    // One card is there beforehand so that the count tells the outcomes apart: 2 means replaced, 0
    // cleared and 1 kept.
    model.cellModels.emplace_back();
    std::optional<Dictionary> completed;
    // The completion receives the answer unchanged in every case, including failures and answers
    // of the wrong shape.
    model.handleHistoricalInsightsResponse(c.answer,
                                           [&](const Dictionary& answer) { completed = answer; });
    EXPECT_EQ(model.cellModels.size(), c.cards);
    EXPECT_EQ(completed, c.answer);
  }
  HistoricInsightViewModel model(std::nullopt);
  model.buildCellModels(two);
  ASSERT_EQ(model.cellModels.size(), 2u);
  // Cards keep the order of the insights, and the type code becomes the card's type, which later
  // picks its icon and colour.
  EXPECT_EQ(model.cellModels[0].type, 132);
  EXPECT_EQ(model.cellModels[0].message, "pressure");
  EXPECT_EQ(model.cellModels[1].title, "Title steps");
}

TEST_F(HistoricInsightViewModelTest, OnlyAnUnreadInsightWithAWholeCreationDateIsStored) {
  // Success defaults to true, so a case varies one field at a time and only the failed one has to
  // pass it.
  auto answer = [](Value readStatus, Value created, Value success = Value(true)) {
    return Dictionary{
        {"success", success},
        {"data", Value(Dictionary{{"readStatus", readStatus}, {"createdDate", created}})}};
  };
  // The creation date is in milliseconds and is cut to whole seconds: 1712000000999 gives
  // 1712000000, where rounding would give 1712000001. The read status must be a real false; a
  // missing one or the text "false" stores nothing.
  struct Case {
    const char* name;
    Dictionary response;
    std::optional<Date> stored;
  } cases[] = {
      {"unread", answer(Value(false), Value(int64_t{1712000000999})), Date(1712000000)},
      {"read", answer(Value(true), Value(int64_t{1712000000999})), std::nullopt},
      {"no read status", answer(Value(), Value(int64_t{1712000000999})), std::nullopt},
      {"read status as text", answer(Value("false"), Value(int64_t{1712000000999})), std::nullopt},
      {"date as text", answer(Value(false), Value("1712000000999")), std::nullopt},
      {"failed", answer(Value(false), Value(int64_t{1712000000999}), Value(false)), std::nullopt},
  };
  auto defaults = platform::UserDefaults::standard();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The defaults outlive a single case, so without this the date stored by the unread case would
    // show up in the ones after it.
    defaults->removeObjectForKey("createDateOfNewInsight");
    HistoricInsightViewModel model(std::nullopt);
    int completions = 0;
    model.handleNewInsightStatusResponse(c.response, [&] { ++completions; });
    // The completion runs exactly once whether or not a date is stored, so a caller waiting on it
    // is not left hanging.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(defaults->objectForKey("createDateOfNewInsight").asDate(), c.stored);
  }
}

TEST_F(HistoricInsightViewModelTest, OnlyTheTextAllMakesTheInsightHeaderTypeAll) {
  using Type = vantaline::InsightDisplayConfiguration::InsightViewType;
  struct Case {
    Value value;
    Type type;
  } cases[] = {{Value("ALL"), Type::ALL},
               {Value("all"), Type::DAILY},
               {Value("DAILY"), Type::DAILY},
               {Value(int64_t{1}), Type::DAILY},
               {Value(), Type::DAILY}};
  for (const auto& c : cases) {
    Dictionary texts;
    // A null stands for a missing key: it is left out of the dictionary rather than stored as a
    // null value.
    if (!c.value.isNull())
      texts.set("VIEW_TYPE", c.value);
    EXPECT_EQ(vantaline::InsightDisplayConfiguration(texts).insightHeaderType, c.type);
  }
  EXPECT_EQ(vantaline::InsightDisplayConfiguration().insightHeaderType, Type::DAILY);
}

// --- The card

class HistoricInsightCardTest : public HistoricInsightViewModelTest {
 protected:
  // Makes a daily model with one card per type, where an empty type gives a card without one. The
  // cards are put in directly, so no server answer is needed, and the message carries markup for
  // the HTML check.
  static HistoricInsightViewModel withCards(double day, std::vector<std::optional<int64_t>> types) {
    auto model = dailyOn(day);
    for (auto type : types) {
      vantaline::InsightCellViewModel card;
      card.type = type;
      card.title = "Title";
      card.message = "Your <b>pressure</b> was fine";
      model.cellModels.push_back(card);
    }
    return model;
  }
};

TEST_F(HistoricInsightCardTest, ABloodPressureCardShowsTheDaysRoundedAverageOnTheDailyView) {
  // 128.4 over 81.6 on 10 April.
  double minute = 0;
  for (auto [systolic, diastolic] :
       {std::pair{128, 81}, {128, 81}, {128, 82}, {128, 82}, {130, 82}})
    storePressure(kApr10 + 9 * kHour + 60 * minute++, systolic, diastolic);
  // A height of 200 shows the average line and 0 collapses it. It needs a pressure card, the daily
  // frequency and readings on that day; each case after the first takes away one of the three.
  struct Case {
    const char* name;
    double day;
    HistoricInsightsFrequency frequency;
    std::optional<int64_t> type;
    double height;
  } cases[] = {
      {"daily, readings", kApr10, HistoricInsightsFrequency::daily, 132, 200},
      {"daily, no readings", kApr10 + kDay, HistoricInsightsFrequency::daily, 132, 0},
      {"weekly", kApr10, HistoricInsightsFrequency::weekly, 132, 0},
      {"monthly", kApr10, HistoricInsightsFrequency::monthly, 132, 0},
      {"an activity card", kApr10, HistoricInsightsFrequency::daily, 133, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = withCards(c.day, {c.type});
    model.selectedFrequency = c.frequency;
    // Changing the frequency switches to another stored date, so the day is set again for the one
    // now in force.
    model.setSelectedDate(Date(c.day));
    vantaline::HistoricInsightTableViewCell cell;
    cell.configure(0, model);
    EXPECT_DOUBLE_EQ(cell.averageViewHeightConstant->constant(), c.height);
    // The text is checked only where the line is visible. The averages are rounded to the nearest
    // whole number, so 81.6 becomes 82, not 81.
    if (c.height > 0) {
      EXPECT_EQ(cell.averageValueLabel->text(),
                vantaline::Utilities::formatted(
                    vantaline::localized("historical_insights_average_bp"), {"128", "82"}));
    }
  }
  // The range runs from the start of the day to the start of the next one.
  EXPECT_EQ(HistoricInsightViewModel::averageBloodPressure(Date(kApr10), Date(kApr10 + kDay)),
            (std::pair<int64_t, int64_t>{128, 82}));
}

TEST_F(HistoricInsightCardTest, CardsAreRaisedBelowTheTilesElseFlatOnAlternateRows) {
  struct Case {
    const char* name;
    double day;
    size_t index;
    double shadow;
    std::string background;
    double top;
  } cases[] = {
      {"first of a month, first card", kApr1 + 8 * kHour, 0, 0.6, "#00000000", 16},
      {"first of a month, second card", kApr1 + 8 * kHour, 1, 0.6, "#00000000", 0},
      {"ordinary day, first card", kApr10, 0, 0, "#FFFFFF", 16},
      {"ordinary day, second card", kApr10, 1, 0, "#00000000", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No readings are stored in this test, so the raised look on 1 April follows from the kind of
    // day and not from there being any tiles to show.
    auto model = withCards(c.day, {134, 134});
    vantaline::HistoricInsightTableViewCell cell;
    cell.configure(c.index, model);
    EXPECT_DOUBLE_EQ(vantaline::shadowOpacity(*cell.backView), c.shadow);
    EXPECT_DOUBLE_EQ(vantaline::shadowRadius(*cell.backView), c.shadow > 0 ? 4 : 0);
    // The colour is cut to the length of the expected text. "#FFFFFF" is therefore compared
    // without its alpha, while "#00000000" has to match in full.
    EXPECT_EQ(hex(cell.backgroundColor()).substr(0, c.background.size()), c.background);
    EXPECT_EQ(hex(cell.backView->backgroundColor()), "#F2F2F7");
    EXPECT_DOUBLE_EQ(vantaline::cornerRadius(*cell.backView), 8);
    // Only the top margin depends on the row: 16 for the first card and 0 for later ones. The
    // other sides stay at 16.
    for (const auto& constraint : cell.contentViewConstraints)
      EXPECT_DOUBLE_EQ(constraint->constant(), constraint->identifier == "top" ? c.top : 16)
          << constraint->identifier;
  }
}

TEST_F(HistoricInsightCardTest, TheTypeGivesTheIconAndColoursTheMessageIsReadAsHtml) {
  struct Case {
    std::optional<int64_t> type;
    std::string icon;
    std::string colour;
  } cases[] = {
      {132, "InsightBPCardIcon", "#006FAD"},    {133, "InsightActivityCardIcon", "#268000"},
      {134, "InsightSleepCardIcon", "#7164AF"}, {135, "InsightCardWeightIcon", "#3A786E"},
      {136, "InsightsIcon", "#06056A"},         {std::nullopt, "InsightsIcon", "#06056A"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.icon);
    auto model = withCards(kApr10 + kDay, {c.type});
    vantaline::HistoricInsightTableViewCell cell;
    // A marker tint is set before configuring, so a card that leaves the button alone can be told
    // from one that colours it.
    cell.moreButton->setTintColor(vantaline::colorFromHexString("#123456", 1));
    cell.configure(0, model);
    auto expected = platform::ui::imageNamed(c.icon);
    // Stops here if the asset is missing, because the comparison below dereferences it.
    ASSERT_TRUE(expected);
    ASSERT_TRUE(cell.titleImageView->image());
    // The encoded bytes are compared, so the test does not depend on both lookups returning the
    // same image object.
    EXPECT_EQ(cell.titleImageView->image()->pngData(), expected->pngData());
    EXPECT_EQ(hex(cell.titleLabel->textColor()), c.colour);
    // Only a vital's card tints the more button.
    EXPECT_EQ(hex(cell.moreButton->tintColor()), c.icon == "InsightsIcon" ? "#123456" : c.colour);
    EXPECT_EQ(cell.titleLabel->text(), "Title");
    EXPECT_EQ(cell.messageTextView->attributedText().string(), "Your pressure was fine");
  }
  // A card past the list leaves the cell as it was.
  auto model = withCards(kApr10, {132});
  vantaline::HistoricInsightTableViewCell cell;
  cell.titleLabel->setText("kept");
  // The list has one card, so index 1 is just past its end and configure() must return without
  // touching the cell.
  cell.configure(1, model);
  EXPECT_EQ(cell.titleLabel->text(), "kept");
}

// --- The tiles

TEST_F(HistoricInsightViewModelTest, ATileShowsItsVitalsValueTitleAndColourUntilAnUnknownKey) {
  // Values are cut, not rounded: 123.9 shows as 123 and 57.8 as 57%. A tile is an ordered list, so
  // the order of its keys matters: in the last case "pulse" stops the reading before "diastolic"
  // is reached, and only 123 is shown.
  struct Case {
    const char* name;
    Tile tile;
    std::string value;
    std::string title;
    std::string colour;
  } cases[] = {
      {"pressure", {{"systolic", 123}, {"diastolic", 80}}, "123/80", "bp_average_label", "#006FAD"},
      {"systolic only", {{"systolic", 123.9}}, "123", "bp_average_label", "#006FAD"},
      {"steps",
       {{"numberOfSteps", 57.8}},
       "57%",
       "historical_insights_snapshot_info_activity",
       "#268000"},
      {"all steps",
       {{"numberOfSteps", 100}},
       "100%",
       "historical_insights_snapshot_info_activity",
       "#268000"},
      {"weight of a user without a profile",
       {{"weight", 72.5}},
       "72.5kg",
       "historical_insights_snapshot_info_weight",
       "#3A786E"},
      {"an unknown key ends the tile",
       {{"systolic", 123}, {"pulse", 60}, {"diastolic", 80}},
       "123",
       "bp_average_label",
       "#006FAD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vantaline::HistoricInsightTilesCollectionCell cell;
    cell.configure(c.tile);
    EXPECT_EQ(cell.valueLabel->attributedText().string(), c.value);
    EXPECT_EQ(cell.titleLabel->text(), vantaline::localized(c.title));
    EXPECT_EQ(hex(cell.backView->backgroundColor()), c.colour);
  }
  // A reused tile keeps what an unknown key does not overwrite.
  vantaline::HistoricInsightTilesCollectionCell reused;
  reused.configure({{"numberOfSteps", 40}});
  // The unknown key comes first here, so the weight after it is never reached and the 40% from the
  // previous use remains.
  reused.configure({{"pulse", 60}, {"weight", 80}});
  EXPECT_EQ(reused.valueLabel->text(), "40%");
}

TEST_F(HistoricInsightViewModelTest, AWeightTileIsInTheProfilesUnit) {
  // Kilograms keep at most two decimals and drop trailing zeros: 72.456 gives 72.46 and 72.0 gives
  // 72. Pounds and the remainder of stones keep one: 70 kg is about 154.3 lbs, which is 11 * 14 =
  // 154 and 0.3 left over.
  struct Case {
    std::string unit;
    double kilograms;
    std::string text;
  } cases[] = {{"kg", 72.0, "72kg"},      {"kg", 72.5, "72.5kg"},      {"kg", 72.456, "72.46kg"},
               {"lbs", 72.0, "158.7lbs"}, {"st", 70.0, "11st 0.3lbs"}, {"", 80.0, "80kg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit + " " + std::to_string(c.kilograms));
    const auto text = vantaline::historicInsightWeightText(c.kilograms, c.unit);
    EXPECT_EQ(text.string(), c.text);
    // Guards front() and back() below, which are undefined on an empty list.
    ASSERT_FALSE(text.runs().empty());
    // The number is set larger than its unit, so the text has to begin with a run at 27 points and
    // end with one at 16.
    EXPECT_DOUBLE_EQ(text.runs().front().attributes.font->pointSize(), 27);
    EXPECT_DOUBLE_EQ(text.runs().back().attributes.font->pointSize(), 16);
  }
  // The tile reads the signed-in user's profile.
  vantaline::UserProfile profile;
  profile.setEmailAddress(kUser);
  profile.setWeightUnit("lbs");
  add(profile);
  vantaline::HistoricInsightTilesCollectionCell cell;
  // The cell is given kilograms and no unit, so the pounds in the result can only come from the
  // stored profile.
  cell.configure({{"weight", 72.0}});
  EXPECT_EQ(cell.valueLabel->attributedText().string(), "158.7lbs");
}

TEST_F(HistoricInsightViewModelTest, TheTilesRowListsEachTileAtItsGridSize) {
  auto row = vantaline::HistoricInsightTilesTableViewCell::make();
  auto& collection = *row->collectionView;
  EXPECT_EQ(row->numberOfItemsInSection(collection, 0), 0);
  // Tiles without readings count as no items, the same as having no tiles at all.
  row->insightVitalTiles = vantaline::HistoricInsightVitalTiles{};
  EXPECT_EQ(row->numberOfItemsInSection(collection, 0), 0);
  row->insightVitalTiles->readings = std::vector<Tile>{
      {{"systolic", 120}, {"diastolic", 80}}, {{"numberOfSteps", 50}}, {{"weight", 70}}};
  EXPECT_EQ(row->numberOfItemsInSection(collection, 0), 3);
  // The sizes are worked out from the actual screen, so the test holds on any width. At 375 they
  // are 375 - 32 = 343 for the wide tile and (375 - 52) / 2 = 161.5 for each of the pair.
  const double width = platform::ui::Screen::main().bounds().size.width;
  EXPECT_EQ(row->sizeForItemAt(collection, {0, 0}), (platform::ui::Size{width - 32, 170}));
  EXPECT_EQ(row->sizeForItemAt(collection, {0, 1}), (platform::ui::Size{(width - 52) / 2, 200}));
  EXPECT_EQ(row->sizeForItemAt(collection, {0, 2}), (platform::ui::Size{(width - 52) / 2, 200}));
}

}  // namespace
}  // namespace apptest::historicinsightviewmodeltest
