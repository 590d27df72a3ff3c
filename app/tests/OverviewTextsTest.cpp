// What the daily overview and the daily snapshot show, in the launched app with a signed-in
// user: the overview model's weight, body-composition, activity and sleep texts, the cards'
// values, the snapshot section texts (averages, titles, weights, oxygen, medication words) and
// the snapshot view model (section order, BMI rounding, temperature, medications, overlays,
// averages, steps).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ActivityTestSupport.h"
#include "base/Milliseconds.h"
#include "dashboard/overview/Overview.h"
#include "dashboard/overview/OverviewCards.h"
#include "dashboard/overview/OverviewModel.h"
#include "dashboard/overview/SnapshotSectionTitleCellViewModel.h"
#include "dashboard/overview/SnapshotViewModel.h"
#include "data/BloodOxygen.h"
#include "data/Temperature.h"
#include "data/UserGoals.h"
#include "data/UserProfile.h"
#include "data/UserWatchSettings.h"
#include "data/Weight.h"
#include "medication/MyDayMedicationCellViewModel.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "region/RegionSettingsManager.h"
#include "screen/BaseViewController.h"
#include "tests/VitalsTestSupport.h"
#include "ui/ColorHelpers.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "vitals/activity/Activity.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/UserTimePref.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/SleepDetailsViewModel.h"

namespace apptest::overviewtextstest {
namespace {

using platform::Value;
using platform::graphics::AttributedString;
using vantaline::colorFromHexString;
using vantaline::localized;
using vantaline::Overview;
using vantaline::OverviewModel;
using vantaline::RegionSettingsManager;
using vantaline::SnapshotSectionTitleCellViewModel;
using vantaline::SnapshotViewModel;

// The profile made by setProfile and the watch settings, time preference and goals built in the
// tests carry this one address, so they belong to the same user.
const char* kEmail = "vitals@example.com";

// The helpers write records to the store and the tests then ask a model or a view to load them, so
// what is checked is the whole way from a stored record to the shown text. The fixed values inside
// the helpers (body fat 18.5, pulse 64, calories 310) turn up again in the expectations, so change
// both together.
class OverviewTextsTest : public VitalsAppTest {
 protected:
  // Several tests set a locale and an ASSERT can end one halfway. Clearing the override here,
  // rather than at the end of each test, keeps a German locale from reaching the next test.
  void TearDown() override {
    platform::Locale::setCurrent(std::nullopt);
    VitalsAppTest::TearDown();
  }
  static int64_t nowMs() { return vantaline::milliseconds(platform::Clock::now()); }
  // The signed-in user's profile made again with the change.
  static void setProfile(const std::function<void(vantaline::UserProfile&)>& change) {
    // The id and address stay the same from call to call, so two calls differ only in what the
    // change sets.
    signIn(kEmail, "0a1b-2c3d-4e5f", change);
  }
  // The local date is the given moment itself, matching time zone "0", while storeOnPhone converts
  // it to the phone's local time. The origin ends up as the record's app data and is empty unless
  // a test passes one.
  static void storeWeight(double kilograms,
                          double bmi,
                          int64_t at,
                          const std::string& origin = "") {
    vantaline::Weight weight;
    weight.setStartDate(at);
    weight.setTimeZone("0");
    weight.setMeasurementLocalDate(at);
    weight.setMeasurement(kilograms);
    weight.setBmi(bmi);
    weight.setBodyFatPercentage(18.5);
    weight.setAppData(origin);
    store(weight);
  }
  // Start of the current day by the same clock the app code is run with, in milliseconds; the base
  // that todayAt counts from.
  static int64_t todayStart() {
    return vantaline::milliseconds(vantaline::startOfDay(platform::Clock::now()));
  }
  // A moment of today, `minute` minutes after its start.
  static int64_t todayAt(int64_t minute) { return todayStart() + minute * 60000; }
  // Shared by temperature and oxygen readings. The caller sets the measured values first; this
  // adds both dates, applies the change and stores.
  template <class Reading>
  static void storeOnPhone(Reading& reading,
                           int64_t at,
                           const std::function<void(Reading&)>& change) {
    reading.setStartDate(at);
    reading.setMeasurementLocalDate(vantaline::Utilities::localTimestamp(at));
    // The change runs after the dates are set and before the store, so it can replace the local
    // date as well as the measured values, and what it sets is persisted.
    if (change)
      change(reading);
    store(reading);
  }
  static void storeTemperature(
      int64_t at,
      double celsius,
      const std::function<void(vantaline::Temperature&)>& change = nullptr) {
    vantaline::Temperature reading;
    reading.setTemperatureInCelsius(celsius);
    storeOnPhone(reading, at, change);
  }
  static void storeOxygen(int64_t at,
                          int64_t level,
                          int64_t pulse,
                          const std::function<void(vantaline::BloodOxygen&)>& change = nullptr) {
    vantaline::BloodOxygen reading;
    reading.setOxygenLevel(level);
    reading.setPulse(pulse);
    storeOnPhone(reading, at, change);
  }
  static void storeBloodPressure(int64_t at, int64_t systolic, int64_t diastolic) {
    vantaline::BloodPressure reading;
    reading.setStartDate(at);
    reading.setTimeZone("0");
    // Takes no argument and works from the record itself, so the start date and the time zone have
    // to be set before it.
    reading.updateMeasurementLocalDate();
    reading.setSystolic(systolic);
    reading.setDiastolic(diastolic);
    reading.setPulse(64);
    store(reading);
  }
  // Stores one activity record that starts at midnight today. The three measures carry the
  // record's own start date, which is why that date is set first.
  static void storeActivity(double steps, double kilometres) {
    vantaline::Activity day;
    day.setStartDate(vantaline::milliseconds(vantaline::startOfDay(platform::Clock::now())));
    day.setTimeZone("0");
    using vantaline::testing::activityMeasure;
    day.setSteps(activityMeasure<vantaline::ActivitySteps>(day.startDate(), steps));
    day.setDistance(activityMeasure<vantaline::ActivityDistance>(day.startDate(), kilometres));
    day.setCalories(activityMeasure<vantaline::ActivityCalories>(day.startDate(), 310));
    store(day);
  }
  // The run of the text that holds `part`, or null.
  static const AttributedString::Run* runWith(const AttributedString& text,
                                              const std::string& part) {
    // The first run containing the part wins, so pass a part that occurs in just one run. The
    // pointer leads into the text's own runs and must not outlive the text.
    for (const auto& run : text.runs())
      if (run.text.find(part) != std::string::npos)
        return &run;
    return nullptr;
  }
  // Black stands both for a run without a colour of its own and for a part that is not in the
  // text. The tests therefore check the string as well when they need to know that the part is
  // there.
  static platform::graphics::Color colorOf(const AttributedString& text, const std::string& part) {
    const auto* run = runWith(text, part);
    return run && run->attributes.foregroundColor ? *run->attributes.foregroundColor
                                                  : platform::graphics::Color::black();
  }
};

// --- The overview model ---

TEST_F(OverviewTextsTest, WeightTextsFollowTheProfileUnitAndTheLocale) {
  // One row gives the profile unit, the locale and the reading, then the texts expected from them.
  // The number length is the size of the first run, which holds the number without its unit: 5 for
  // "72.35", 2 for "--".
  struct Case {
    const char* unit;
    const char* locale;
    std::optional<double> kilograms;
    double bmi;
    const char* weight;
    size_t numberLength;
    const char* bmiText;
    const char* fat;
  };
  // Kilograms show at most two decimals and pounds one: 72.349 kg gives 72.35, and 80 kg is about
  // 176.37 lbs, shown as 176.4. Trailing zeros go, so 70 stays "70". A BMI of 0 counts as missing,
  // and the unit stays behind the dashes when there is no weight.
  const std::vector<Case> cases = {
      {"kg", "en_US", 72.349, 23.456, "72.35 kg", 5, "23.46", "18.5%"},
      {"lbs", "en_US", 80, 25, "176.4 lbs", 5, "25", "18.5%"},
      {"kg", "de_DE", 72.349, 23.456, "72,35 kg", 5, "23,46", "18,5%"},
      {"kg", "en_US", 70, 0, "70 kg", 2, "--", "18.5%"},
      {"lbs", "en_US", std::nullopt, 0, "-- lbs", 2, "--", "--"},
  };
  // Starts an hour back and moves on one minute per case, so each case's weight is the newest in
  // the store, where the earlier ones remain, and still lies in the past.
  int64_t at = nowMs() - 3600000;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " " + c.weight);
    platform::Locale::setCurrent(platform::Locale(c.locale));
    setProfile([&](vantaline::UserProfile& profile) { profile.setWeightUnit(c.unit); });
    at += 60000;
    if (c.kilograms)
      storeWeight(*c.kilograms, c.bmi, at);
    else
      storeWeight(70, 20, at);
    OverviewModel model;
    model.loadLatestWeight();
    // Earlier weights are still stored, so loading would find one. Emptying the member after the
    // load gives the texts a model without a reading, and all three of them turn to dashes.
    if (!c.kilograms)
      model.weightLatestReading.reset();
    const auto text = model.weightText();
    EXPECT_EQ(text.string(), c.weight);
    ASSERT_FALSE(text.runs().empty());
    EXPECT_EQ(text.runs().front().text.size(), c.numberLength);
    // Number and unit are separate runs: the number in front at 22 points, the unit at the end at
    // 11.
    EXPECT_DOUBLE_EQ(text.runs().front().attributes.font->pointSize(), 22);
    EXPECT_DOUBLE_EQ(text.runs().back().attributes.font->pointSize(), 11);
    EXPECT_EQ(model.bmiText(), c.bmiText);
    EXPECT_EQ(model.bodyFatPercentageText(), c.fat);
  }
  // Zero and negative values are both taken as no value.
  EXPECT_EQ(OverviewModel::plainValueText(0), "--");
  EXPECT_EQ(OverviewModel::percentText(-2), "--");
}

// The return value tells whether a reading was found now; the member tells what the model still
// holds. For blood pressure these two can differ, as the second half shows.
TEST_F(OverviewTextsTest, LoadersKeepTheLastReadingAndActivityButClearTheWeight) {
  OverviewModel model;
  EXPECT_FALSE(model.loadLatestBloodPressure());
  storeBloodPressure(nowMs() - 600000, 128, 82);
  ASSERT_TRUE(model.loadLatestBloodPressure());
  storeWeight(72, 23, nowMs() - 600000);
  model.loadLatestWeight();
  ASSERT_TRUE(model.weightLatestReading);
  // The activity day in miles for a watch set to miles.
  storeActivity(12345.9, 5);
  vantaline::UserWatchSettings watch;
  watch.setEmailAddress(kEmail);
  // Unit 1 selects miles, while the stored distance is in kilometres.
  watch.setDistanceUnit(1);
  store(watch);
  model.loadLatestActivity();
  // The model keeps the fraction of the step count; it is dropped only when a card writes the
  // number.
  EXPECT_EQ(model.stepsCount, 12345.9);
  EXPECT_EQ(model.calories, 310);
  ASSERT_TRUE(model.distance);
  // 5 km is about 3.107 miles. The tolerance is far smaller than that remainder, so the model
  // itself has rounded to one decimal.
  EXPECT_NEAR(*model.distance, 3.1, 1e-6);
  EXPECT_FALSE(model.isFromAppleHealth);

  // Everything deleted: the reading and the activity stay, the weight goes.
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  ASSERT_TRUE((*database)->write([&] {
    for (const char* kind : {"BloodPressure", "Weight", "Activity"})
      (*database)->removeAll(kind);
  }));
  // The load reports that nothing was found and leaves the earlier reading in place, so a caller
  // must not take a filled member as proof of a successful load.
  EXPECT_FALSE(model.loadLatestBloodPressure());
  EXPECT_TRUE(model.bpLatestReading);
  model.loadLatestActivity();
  EXPECT_EQ(model.stepsCount, 12345.9);
  // Unlike the other two loaders, this one also writes an empty result, so a deleted weight
  // disappears from the model.
  model.loadLatestWeight();
  EXPECT_FALSE(model.weightLatestReading);

  // A newest record without steps or calories leaves no count of its own: the cells show dashes.
  vantaline::Activity bare;
  // The store was emptied above, so this is the only activity record. An empty store keeps the old
  // 12345.9 steps, whereas a record without steps replaces them with nothing.
  bare.setStartDate(vantaline::milliseconds(vantaline::startOfDay(platform::Clock::now())));
  bare.setTimeZone("0");
  store(bare);
  model.loadLatestActivity();
  EXPECT_FALSE(model.stepsCount);
  EXPECT_FALSE(model.calories);
}

TEST_F(OverviewTextsTest, SleepShowsHoursAndMinutesOrDashes) {
  OverviewModel model;
  // A view model comes back even when no sleep is stored; its empty flag, not a null pointer, says
  // that there is nothing to show.
  auto empty = model.latestSleepDetailsViewModel();
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->sleepDataIsEmpty);
  EXPECT_EQ(model.sleepText(empty).string(), "--");
  // A null view model is accepted as well and reads the same as an empty one.
  EXPECT_EQ(model.sleepText(nullptr).string(), "--");
  // The total is the one the watch reports; the night ends today.
  vantaline::Sleep night;
  night.setEndDate(nowMs() - 60000);
  // The night spans 8 hours but reports 425 minutes of sleep. The expected 7 hours 5 minutes can
  // therefore come only from the reported total and not from the difference between start and end.
  night.setStartDate(night.endDate() - 8 * 3600000);
  night.setTotalSleepTime(7 * 60 + 5);
  night.updateMeasurementLocalDates();
  store(night);
  auto latest = model.latestSleepDetailsViewModel();
  const auto text = model.sleepText(latest);
  // Each part brings its own spacing: a blank stands before the minutes and one at the very end,
  // so the comparison includes that trailing blank.
  EXPECT_EQ(text.string(), "7" + localized("def_hrs") + " 5" + localized("def_min") + " ");
  // The runs alternate between figure and unit, the figure at 22 points and the unit at 11.
  EXPECT_DOUBLE_EQ(text.runs()[0].attributes.font->pointSize(), 22);
  EXPECT_DOUBLE_EQ(text.runs()[1].attributes.font->pointSize(), 11);
}

// --- The cards ---

TEST_F(OverviewTextsTest, CardsShowTheLatestValuesOrDashes) {
  pair(kPairedWatch336);
  auto screen = std::make_shared<vantaline::BaseViewController>();
  app().show(screen);
  // The view is placed on a shown screen and the app is left to settle before cells are looked up,
  // so that layout has had its turn.
  auto overview = Overview::create(platform::ui::Rect(0, 80, 375, 580));
  screen->view()->addSubview(overview);
  app().settle();
  // Looks the cell up anew on each call, because a reload can put a cell of another class in the
  // same row, as the weight row does further down.
  auto cell = [&](int row) {
    return overview->collectionViewOverviewData->cellForItem(platform::ui::IndexPath(0, row));
  };
  // The plain text colour of the cards. Dashes and the pulse have it, while a measured pair takes
  // the colour of its classification.
  const auto ink = colorFromHexString("#0A1F44", 1);
  auto bp = std::dynamic_pointer_cast<vantaline::OverviewBpCollectionCell>(cell(0));
  ASSERT_TRUE(bp);
  for (const auto& label : {bp->systolicLabel, bp->diastolicLabel}) {
    EXPECT_EQ(label->attributedText().string(), "-- " + localized("def_mm_hg"));
    EXPECT_EQ(colorOf(label->attributedText(), "--"), ink);
  }
  EXPECT_EQ(bp->pulseLabel->attributedText().string(), "-- " + localized("def_pulse_unit"));
  auto activity = std::dynamic_pointer_cast<vantaline::OverviewActivityCollectionCell>(cell(1));
  ASSERT_TRUE(activity);
  EXPECT_EQ(activity->stepsWalkedValueLabel->text(), "--");

  storeBloodPressure(nowMs() - 600000, 128, 82);
  storeActivity(12345.9, 4);
  overview->reloadView(false);
  app().settle();
  // Needed only to ask for a colour. From here on the name hides the fixture's pair(), so a
  // further device would have to be paired above this line.
  vantaline::BloodPressure pair;
  // The colour is worked out from both values together, so the systolic and diastolic figures
  // share it.
  const auto expected = pair.classificationColor(128, 82);
  // These are the cell pointers taken before the reload, so the checks also rely on the reload
  // filling the same cells again rather than replacing them.
  EXPECT_EQ(bp->systolicLabel->attributedText().string(), "128 " + localized("def_mm_hg"));
  EXPECT_EQ(colorOf(bp->systolicLabel->attributedText(), "128"), expected);
  EXPECT_EQ(colorOf(bp->diastolicLabel->attributedText(), "82"), expected);
  EXPECT_EQ(colorOf(bp->pulseLabel->attributedText(), "64"), ink);
  // 12345.9 steps show as 12,345: the fraction is cut off, not rounded up, and the thousands are
  // grouped.
  EXPECT_EQ(activity->stepsWalkedValueLabel->text(), "12,345");
  EXPECT_EQ(activity->caloriesBurnedValueLabel->text(), "310");

  // The weight card: without muscle values for a body-composition user, else the plain one.
  const int weightRow = 3;
  // The row's cell class follows this flag, and the cast to the class is what tells the cards
  // apart. The flag is read on reload, so each change needs reloadData and a settle before the
  // lookup.
  overview->muscleFatSectionRequired = false;
  overview->collectionViewOverviewData->reloadData();
  app().settle();
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::OverviewWeightCollectionCell>(cell(weightRow)));
  overview->muscleFatSectionRequired = true;
  overview->bmiData = "23.4";
  // The on/off state lives in the row's own dictionary. The BMI text is already set here, yet a
  // switched-off card leaves it blank, hides its title and halves the value height from 32 to 16.
  overview->overviewData[weightRow].set("isEnabled", Value(false));
  overview->collectionViewOverviewData->reloadData();
  app().settle();
  auto weight =
      std::dynamic_pointer_cast<vantaline::OverviewWeightWithoutMuscleBodyCompositionCell>(
          cell(weightRow));
  ASSERT_TRUE(weight);
  EXPECT_EQ(weight->bmiValueLabel->text(), "");
  EXPECT_TRUE(weight->bmiTitleLabel->isHidden());
  EXPECT_DOUBLE_EQ(weight->weightValueHeightConstraints->constant(), 16);
  // Only the switch changes; the BMI text set earlier appears once the row is filled again.
  overview->overviewData[weightRow].set("isEnabled", Value(true));
  overview->collectionViewOverviewData->reloadData();
  app().settle();
  EXPECT_EQ(weight->bmiValueLabel->text(), "23.4");
  EXPECT_FALSE(weight->bmiTitleLabel->isHidden());
  EXPECT_DOUBLE_EQ(weight->weightValueHeightConstraints->constant(), 32);
}

// Runs two countries with the switch on and off, four combinations in all. Only the presence of a
// picture is checked, not which one it is.
TEST_F(OverviewTextsTest, CardIconsArePicturesOnAndOffInEveryRegion) {
  pair(kPairedWatch336);
  auto screen = std::make_shared<vantaline::BaseViewController>();
  app().show(screen);
  auto overview = Overview::create(platform::ui::Rect(0, 80, 375, 580));
  screen->view()->addSubview(overview);
  app().settle();
  for (const char* country : {"US", "JP"})
    for (bool enabled : {true, false}) {
      SCOPED_TRACE(std::string(country) + (enabled ? " on" : " off"));
      // The country is written to the shared settings, so it has to be saved before the reload
      // that fills the cells.
      vantaline::RegionSettingsManager::shared().saveCountrySelection(country);
      for (int row : {0, 1})
        overview->overviewData[static_cast<size_t>(row)].set("isEnabled", Value(enabled));
      overview->collectionViewOverviewData->reloadData();
      app().settle();
      auto item = [&](int row) {
        return overview->collectionViewOverviewData->cellForItem(platform::ui::IndexPath(0, row));
      };
      auto bp = std::dynamic_pointer_cast<vantaline::OverviewBpCollectionCell>(item(0));
      auto activity = std::dynamic_pointer_cast<vantaline::OverviewActivityCollectionCell>(item(1));
      // Both casts have to succeed before the image views are read, since the lines below go
      // straight through these pointers.
      ASSERT_TRUE(bp && activity);
      EXPECT_TRUE(bp->imageHeart->image()) << "heart";
      EXPECT_TRUE(bp->imagePulse->image()) << "pulse";
      EXPECT_TRUE(activity->imageWalk->image()) << "steps";
      EXPECT_TRUE(activity->imageCalories->image()) << "calories";
    }
}

// --- The snapshot section texts ---

TEST_F(OverviewTextsTest, BloodPressureLinesShowAveragesDefaultsOrTheAfibMessage) {
  SnapshotSectionTitleCellViewModel model;
  const std::string unit = " " + localized("def_mm_hg");
  // Row 0 reads the morning pair and row 1 the evening pair. The morning values stay set through
  // the cases below and must not show up in row 1.
  model.cellSysMorningAverage = 128;
  model.cellDiaMorningAverage = 82;
  auto line = model.bloodPressureText(0);
  EXPECT_EQ(line.string(), localized("bp_average_sys") + " 128" + unit + " | " +
                               localized("def_dia") + " 82" + unit);
  vantaline::BloodPressure reading;
  EXPECT_EQ(colorOf(line, "128"), reading.classificationColor(128, 82));
  EXPECT_EQ(colorOf(line, "82"), reading.classificationColor(128, 82));

  // One row gives the evening average, the default average and the AFib flag for the period, then
  // the whole line expected.
  struct Case {
    int64_t sys, dia, defaultSys, defaultDia;
    bool afib;
    std::string shown;
  };
  const std::string dashes =
      localized("bp_average_sys") + " --" + unit + " | " + localized("def_dia") + " --" + unit;
  // The order of choice is a complete average, then the defaults, and with neither of them the
  // AFib message or dashes, depending on the flag. So 0 over 0 without defaults but with AFib
  // gives the message, while 125 over 80 with AFib gives the numbers.
  const std::vector<Case> cases = {
      {0, 0, 0, 0, true, localized("bp_daily_over_view_afib_detection_message")},
      {0, 0, 0, 0, false, dashes},
      // 130 over 0 counts as no average: the defaults show.
      {130, 0, 121, 79, false,
       localized("bp_average_sys") + " 121" + unit + " | " + localized("def_dia") + " 79" + unit},
      // An average shows even when the period had AFib.
      {125, 80, 0, 0, true,
       localized("bp_average_sys") + " 125" + unit + " | " + localized("def_dia") + " 80" + unit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    model.cellSysEveningAverage = c.sys;
    model.cellDiaEveningAverage = c.dia;
    model.defaultAverageSys = c.defaultSys;
    model.defaultAverageDia = c.defaultDia;
    model.hasAfibInEveningReadings = c.afib;
    EXPECT_EQ(model.bloodPressureText(1).string(), c.shown);
  }
  // Dashes in this text are not tinted by a classification. Black is also what colorOf answers for
  // a run without a colour of its own.
  EXPECT_EQ(colorOf(model.bloodPressureValuesText(0, 0, false), "--"),
            platform::graphics::Color::black());
}

TEST_F(OverviewTextsTest, TitlesCarryTheUsersWindowsOrTheDefaultOnes) {
  SnapshotSectionTitleCellViewModel model;
  // The German locale means a 24-hour clock, which writes the window without day halves and with
  // blanks inside the parentheses: "( 12 - 00 )". The second argument chooses between the
  // blood-pressure titles and the plain morning and evening words.
  platform::Locale::setCurrent(platform::Locale("de_DE"));
  EXPECT_EQ(model.averageTitle(1, true),
            localized("snapshot_evening_average_title") + " ( 12 - 00 )");
  EXPECT_EQ(model.averageTitle(0, false), localized("def_morning") + " ( 00 - 12 )");
  platform::Locale::setCurrent(platform::Locale("en_US"));
  EXPECT_EQ(model.averageTitle(0, true), localized("snapshot_morning_average_title") + " (12 " +
                                             localized("def_am") + " - 12 " + localized("def_pm") +
                                             ")")
      << "closed as the evening's, no blank before or after the parenthesis";
  // Stores a preference of 6 to 10 for the morning and 18 to the given hour, half past, for the
  // evening. The minutes left unset show as ":00".
  auto storePreference = [](int64_t eveningEndHours) {
    vantaline::UserTimePref preference;
    preference.setEmailAddress(kEmail);
    preference.setMorningStartHours(6);
    preference.setMorningEndHours(10);
    preference.setEveningStartHours(18);
    preference.setEveningEndHours(eveningEndHours);
    preference.setEveningEndMinutes(30);
    store(preference);
  };
  // With a preference stored, the blood-pressure titles take its hours instead of the default
  // windows. They are written with minutes: 22 hours and 30 minutes become "10:30 PM".
  storePreference(22);
  EXPECT_EQ(vantaline::displayTimeString(6, 0), "6:00 AM");
  EXPECT_EQ(model.averageTitle(0, true),
            localized("snapshot_morning_average_title") + " ( 6:00 AM - 10:00 AM )");
  EXPECT_EQ(model.averageTitle(1, true),
            localized("snapshot_evening_average_title") + " ( 6:00 PM - 10:30 PM )");
  // Not for blood pressure the preference is not asked.
  EXPECT_EQ(model.averageTitle(1, false), localized("def_evening") + " (12 " + localized("def_pm") +
                                              " - 12 " + localized("def_am") + ")");
  // A time that cannot be written turns the title into dashes.
  storePreference(25);
  // The hour 25 belongs to the evening, yet the morning title is the one checked: one unwritable
  // time in the preference turns the title of the other half into dashes too.
  EXPECT_EQ(model.averageTitle(0, true), "--");
}

// The default windows are written in the language in force when they are shown: a user who
// switches the app's language sees the new digits and day halves without a restart.
TEST_F(OverviewTextsTest, TheDefaultWindowsFollowALanguageChangedInTheSameRun) {
  // The same model serves all three cases, so a window text kept from the first language would
  // fail the second.
  SnapshotSectionTitleCellViewModel model;
  auto& region = vantaline::RegionSettingsManager::shared();
  // The morning window is expected on a 12-hour clock and the evening window on a 24-hour clock,
  // so each language is seen in both forms.
  struct Case {
    const char* language;
    std::string morning;
    std::string evening24;
  };
  // The Arabic row expects Arabic-Indic digits, with one letter for each half of the day. Going
  // back to English proves that the switch works both ways, and leaves the shared settings in
  // English at the end.
  const std::vector<Case> cases = {
      {"en-US", "(12 AM - 12 PM)", "( 12 - 00 )"},
      {"ar", "(\u0661\u0662 \u0635 - \u0661\u0662 \u0645)", "( \u0661\u0662 - \u0660\u0660 )"},
      {"en-US", "(12 AM - 12 PM)", "( 12 - 00 )"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    region.setAppLanguage(c.language);
    ASSERT_EQ(vantaline::appLocalizedLanguage(), c.language);
    // The locale decides only between the 12-hour and the 24-hour clock here; digits and day
    // halves come from the app language. That is why an English locale still gives Arabic digits
    // in the second case.
    platform::Locale::setCurrent(platform::Locale("en_US"));
    EXPECT_EQ(model.averageTitle(0, true),
              localized("snapshot_morning_average_title") + " " + c.morning);
    // A phone on the 24-hour clock.
    platform::Locale::setCurrent(platform::Locale("de_DE"));
    EXPECT_EQ(model.averageTitle(1, true),
              localized("snapshot_evening_average_title") + " " + c.evening24);
  }
  platform::Locale::setCurrent(platform::Locale("en_US"));
}

TEST_F(OverviewTextsTest, WeightLinesFollowTheUnitAndStonesNeedOneWholeStone) {
  SnapshotSectionTitleCellViewModel model;
  const std::string bmi = " | " + localized("def_bmi") + " ";
  const std::string weight = localized("def_weight") + " ";
  struct Case {
    const char* unit;
    const char* locale;
    double kilograms;
    double bmiValue;
    std::string shown;
  };
  // 5 kg is about 0.79 stone, less than one whole stone, so the weight's place stays blank and the
  // label is followed directly by the BMI part. Unlike in the overview model, the BMI is not
  // rounded here: 24.456 stays as it is and a whole 20 reads "20.0".
  const std::vector<Case> cases = {
      {"kg", "en_US", 0, 0, weight + "-- " + localized("def_kg") + bmi + "--"},
      {"kg", "de_DE", 72.35, 23.5, weight + "72,35 " + localized("def_kg") + bmi + "23,5"},
      {"lbs", "en_US", 80, 24.456, weight + "176.4 " + localized("def_lbs") + bmi + "24.456"},
      {"st", "en_US", 5, 20, weight + bmi + "20.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    platform::Locale::setCurrent(platform::Locale(c.locale));
    setProfile([&](vantaline::UserProfile& profile) { profile.setWeightUnit(c.unit); });
    EXPECT_EQ(model.weightReadingText(c.kilograms, c.bmiValue).string(), c.shown);
  }
  // A period without a weight shows the default one; no weights at all: the message row only.
  EXPECT_EQ(model.weightRowCount(), 1);
  // The profile still has the stone unit from the last case, so the default 5 kg gives the same
  // blank weight as there.
  model.defaultWeight = 5;
  model.defaultBMI = 20;
  EXPECT_EQ(model.weightText(0).string(), weight + bmi + "20.0");
  // A single evening weight is enough for both rows, morning and evening, to be shown.
  model.cellWeightEveningReading = 70;
  EXPECT_EQ(model.weightRowCount(), 2);
}

// The weight rows' count and pairs, the sleep placeholder and total, and the weight value height.
TEST_F(OverviewTextsTest, WeightRowsSleepTextsAndTheWeightValueHeight) {
  struct Rows {
    const char* what;
    bool enabled;
    double morningWeight, morningBmi, eveningWeight, eveningBmi;
    int rows;
  };
  // A switched-off section keeps to one row whatever it holds. When it is on, one value other than
  // 0 among the four is enough for two rows, even a BMI without a weight.
  for (const Rows& c : {Rows{"switched off with readings", false, 70, 22, 71, 23, 1},
                        Rows{"on, all four 0", true, 0, 0, 0, 0, 1},
                        Rows{"on, only a morning BMI", true, 0, 22.5, 0, 0, 2}}) {
    SCOPED_TRACE(c.what);
    SnapshotSectionTitleCellViewModel model;
    model.isWeightEnable = c.enabled;
    model.cellWeightMorningReading = c.morningWeight;
    model.cellBMIMorningReading = c.morningBmi;
    model.cellWeightEveningReading = c.eveningWeight;
    model.cellBMIEveningReading = c.eveningBmi;
    EXPECT_EQ(model.weightRowCount(), c.rows);
  }
  // The morning has a BMI but no weight and the evening is complete, so each row shows which pair
  // it picks.
  SnapshotSectionTitleCellViewModel weights;
  weights.cellBMIMorningReading = 24;
  weights.defaultWeight = 68;
  weights.defaultBMI = 21;
  weights.cellWeightEveningReading = 70;
  weights.cellBMIEveningReading = 23;
  EXPECT_EQ(weights.weightText(0).string(), weights.weightReadingText(68, 21).string())
      << "a morning without weight takes the default pair, not the morning BMI";
  // Row 3 reads the evening pair, so the evening is not tied to row number 1.
  EXPECT_EQ(weights.weightText(3).string(), weights.weightReadingText(70, 23).string());

  const std::string label = localized("total_sleep_time_value_label") + " ";
  const std::string hrs = localized("def_hrs");
  const std::string min = localized("def_min");
  // Hours and minutes are optional because an unknown value differs from 0: unknown gives dashes,
  // while 0 is a valid count.
  struct Total {
    std::optional<int> hours, minutes;
    std::string shown;
  };
  // A part that is 0 is left out, so 7 hours 0 minutes shows only the hours and 45 minutes shows
  // no hours. When both are 0 the minutes stay as "0". Hours without known minutes show dashes,
  // not a partial total.
  for (const Total& c : {Total{7, 0, label + "7" + hrs}, Total{0, 45, label + "45" + min},
                         Total{0, 0, label + "0" + min}, Total{7, std::nullopt, label + "--"}}) {
    SCOPED_TRACE(c.shown);
    SnapshotSectionTitleCellViewModel model;
    model.sleepDetailsViewModel = std::make_shared<vantaline::SleepDetailsViewModel>();
    model.sleepDetailsViewModel->sleepTimeHours = c.hours;
    model.sleepDetailsViewModel->sleepTimeMinuites = c.minutes;
    const auto text = model.totalSleepTimeText();
    EXPECT_EQ(text.string(), c.shown);
    ASSERT_FALSE(text.runs().empty());
    EXPECT_EQ(text.runs().front().attributes.font, vantaline::fontNamed("Lato-Regular", 15));
    // No colour is set on the run, so the label that shows the text decides it.
    EXPECT_FALSE(text.runs().front().attributes.foregroundColor);
  }

  // A watch paired but switched off does not count; sleep off wins over sleep data.
  vantaline::ConnectedDevice watch;
  // Written by hand rather than with pair(), because the record has to exist while being inactive.
  watch.setDeviceLocalName(vantaline::ConnectedDevice::lowercasedLocalName(kPairedWatch336));
  watch.setUuid("UUID-inactive");
  watch.setApp("TDM");
  watch.setIsActive(0);
  store(watch);
  SnapshotSectionTitleCellViewModel sleep;
  sleep.sleepDetailsViewModel = std::make_shared<vantaline::SleepDetailsViewModel>();
  sleep.sleepDetailsViewModel->sleepDataIsEmpty = true;
  const auto placeholder = sleep.sleepMessageText();
  // With an active watch the same empty sleep data would give another message; the next but one
  // test covers that.
  EXPECT_EQ(placeholder.string(), localized("def_take_readings_message"));
  ASSERT_FALSE(placeholder.runs().empty());
  EXPECT_EQ(placeholder.runs().front().attributes.font, vantaline::fontNamed("Lato-Regular", 12));
  EXPECT_FALSE(placeholder.runs().front().attributes.foregroundColor);
  // Both fields change together: there is now data to show, and the switched-off text must still
  // win.
  sleep.isSleepEnable = false;
  sleep.sleepDetailsViewModel->sleepDataIsEmpty = false;
  EXPECT_EQ(sleep.sleepMessageText().string(), localized("overview_disabled"));

  EXPECT_DOUBLE_EQ(
      vantaline::OverviewWeightWithoutMuscleBodyCompositionCell::overviewWeightValueHeight, 32);
}

TEST_F(OverviewTextsTest, OxygenColoursAndMedicationWords) {
  SnapshotSectionTitleCellViewModel model;
  model.cellOxygenReading = "90";
  // Nothing is stored yet, so there is no level to judge and the text has no colour, although the
  // cell already shows "90".
  EXPECT_FALSE(model.oxygenReadingText().runs().front().attributes.foregroundColor);
  // The colour follows the newest stored level, not the shown text, which stays "90" throughout.
  // The time shift makes the second reading newer: level 90 is stored 90 seconds back and level 89
  // only 89 seconds back. The change of colour lies between these two levels.
  for (auto [level, colour] : {std::pair<int64_t, const char*>{90, "#80C029"}, {89, "#FF6B00"}}) {
    storeOxygen(nowMs() - 1000 * level, level, 70);
    EXPECT_EQ(colorOf(model.oxygenReadingText(), "90"), colorFromHexString(colour, 1));
    EXPECT_EQ(colorOf(model.oxygenTitleText(), localized("def_spo2")),
              colorFromHexString(colour, 1));
  }
  model.cellOxygenBPPulseReading = "70";
  // The unit in lower case: "BPM" reads "bpm".
  EXPECT_EQ(model.pulseReadingText().string(), "70bpm");
  struct Status {
    const char* word;
    std::string title;
    const char* colour;
  };
  // A word outside the three known ones gets dashes as its title but shares the colour of
  // "unconsumed".
  for (const auto& s :
       std::vector<Status>{{"consumed", localized("medication_taken_title"), "#009E6A"},
                           {"unconsumed", localized("medication_not_taken_title"), "#BF1919"},
                           {"skipped", localized("medication_skipped_label"), "#7B92AA"},
                           {"later", "--", "#BF1919"}}) {
    EXPECT_EQ(SnapshotSectionTitleCellViewModel::medicationStatusTitle(s.word), s.title);
    EXPECT_EQ(SnapshotSectionTitleCellViewModel::medicationStatusColor(s.word),
              colorFromHexString(s.colour, 1));
  }
}

TEST_F(OverviewTextsTest, SectionMessagesFollowReadingsSwitchesAndDevices) {
  SnapshotSectionTitleCellViewModel model;
  const std::string take = localized("def_take_readings_message");
  const std::string off = localized("overview_disabled");
  // With the switch on and no reading, the user is asked to take one. Switching the vital off
  // changes only the wording, here and for "ekg" below.
  EXPECT_EQ(model.noReadingsMessage("bp"), take);
  model.isBpEnable = false;
  EXPECT_EQ(model.noReadingsMessage("bp"), off);
  // No scale is paired yet, so the weight section does not ask for a reading. Once one is paired
  // below, it does.
  EXPECT_EQ(model.noReadingsMessage("weight"), localized("activity_no_data_readings"));
  EXPECT_EQ(model.noReadingsMessage("ekg"), take);
  model.isEKGEnable = false;
  EXPECT_EQ(model.noReadingsMessage("ekg"), off);
  EXPECT_EQ(model.noReadingsMessage("Oxygen"), off);
  // The goal counts as completed on a new model. The next lines take that away and then the steps;
  // dashes for the steps win over the goal state.
  EXPECT_EQ(model.activityMessageText(), localized("activity_snapshot_goal_complete"));
  model.isGoalCompleted = false;
  EXPECT_EQ(model.activityMessageText(), off);
  model.stepsWalkedForTheDay = "--";
  EXPECT_EQ(model.activityMessageText(), localized("activity_no_data_readings"));
  model.sleepDetailsViewModel =
      std::make_shared<vantaline::SleepDetailsViewModel>(vantaline::Sleep());
  EXPECT_EQ(model.sleepMessageText().string(), take);
  EXPECT_EQ(model.totalSleepTimeText().string(), localized("total_sleep_time_value_label") + " --");

  // A watch and a scale paired, a reading taken, a weight and sleep known.
  pair(kPairedWatch336);
  // This second device is the scale; the weight message changes because of it, not because of the
  // watch.
  pair("Nodarvix_00010110B1");
  storeBloodPressure(nowMs() - 60000, 120, 80);
  EXPECT_EQ(model.noReadingsMessage("bp"), off);
  EXPECT_EQ(model.noReadingsMessage("weight"), take);
  model.cellBMIEveningReading = 22;
  // These messages stand in for missing data. Once the section has a value, here only a BMI, the
  // answer falls through to the switched-off text.
  EXPECT_EQ(model.noReadingsMessage("weight"), off);
  // The steps are still dashes from above, but with a watch paired the wording for missing
  // activity differs. The sleep message changes in the same way.
  EXPECT_EQ(model.activityMessageText(), localized("activity_kv_no_data_readings"));
  EXPECT_EQ(model.sleepMessageText().string(), localized("activity_kv_no_data_readings"));
  vantaline::Sleep nap;
  nap.setStartDate(0);
  // The nap runs from 0 to five minutes and reports five minutes of sleep, so the total has
  // minutes but no hours.
  nap.setEndDate(5 * 60000);
  nap.setTotalSleepTime(5);
  nap.setBodyMotionSlots({{0, 5, 0}});
  model.sleepDetailsViewModel = std::make_shared<vantaline::SleepDetailsViewModel>(nap);
  EXPECT_EQ(model.totalSleepTimeText().string(),
            localized("total_sleep_time_value_label") + " 5" + localized("def_min"));
  EXPECT_EQ(model.sleepMessageText().string(), off);
  // The texts are picked by row: row 1 takes the second one, and row 5, past the number of texts,
  // falls to the last.
  const vantaline::MuscleFatTexts texts{"18%", "35%", "7"};
  EXPECT_EQ(SnapshotSectionTitleCellViewModel::muscleFatRow(1, texts),
            std::make_pair(localized("understanding_your_reading_skeletal_muscle_title"),
                           std::string("35%")));
  EXPECT_EQ(SnapshotSectionTitleCellViewModel::muscleFatRow(5, texts).second, "7");
}

// --- The snapshot view model ---

TEST_F(OverviewTextsTest, SectionsPutSwitchedOffVitalsLastInTheirOrder) {
  pair(kPairedWatch336);
  SnapshotViewModel model;
  // With no switch turned off yet, this first list records the normal order that the expectation
  // below is built from.
  model.buildDailyOverviewList();
  std::vector<std::string> all;
  for (const auto& item : model.dailyOverviewList)
    all.push_back(item.get("key").stringValue());
  // The lines below use the entries at 0 and 2, so the list must hold at least three.
  ASSERT_GE(all.size(), 3u);
  // Two entries that are not neighbours are switched off. This shows both that the rest closes up
  // in order and that the moved ones keep their order among themselves.
  model.vitalTracking.set(all[0], Value(false));
  model.vitalTracking.set(all[2], Value(false));
  // The switches take effect only when the list is built again.
  model.buildDailyOverviewList();
  std::vector<std::string> keys;
  for (const auto& item : model.dailyOverviewList)
    keys.push_back(item.get("key").stringValue());
  std::vector<std::string> expected;
  for (size_t i = 0; i < all.size(); ++i)
    if (i != 0 && i != 2)
      expected.push_back(all[i]);
  expected.push_back(all[0]);
  expected.push_back(all[2]);
  EXPECT_EQ(keys, expected);
  // The flags take the stored switches; a key without one stays on.
  saveSwitches({{"weight", false}});
  // Loading only reads the stored switches; each flag on the model changes when applyTrackingFlag
  // is called for its key. An unknown key must pass without effect.
  model.loadVitalTracking();
  for (const char* key : {"weight", "sleep", "unknown"})
    model.applyTrackingFlag(key);
  EXPECT_FALSE(model.isWeightEnable);
  EXPECT_TRUE(model.isSleepEnable);
}

TEST_F(OverviewTextsTest, BmiRoundsHalfAwayFromZeroAndTemperatureTakesTheProfileUnit) {
  // 23.125 can be held exactly in binary, so it is a true half: rounding away from zero gives
  // 23.13, where rounding to even would give 23.12. A BMI that is not a number becomes 0, the same
  // as having no weight.
  for (auto [bmi, rounded] :
       {std::pair<double, double>{23.125, 23.13}, {24.456, 24.46}, {25, 25}, {std::nan(""), 0}}) {
    vantaline::Weight weight;
    weight.setBmi(bmi);
    EXPECT_DOUBLE_EQ(SnapshotViewModel::roundedBMI(weight), rounded);
  }
  EXPECT_DOUBLE_EQ(SnapshotViewModel::roundedBMI(std::nullopt), 0);

  SnapshotViewModel model;
  // Without a reading this text is empty, not dashes.
  EXPECT_EQ(model.latestTemperatureText(), "");
  storeTemperature(todayAt(10), 36.6);
  // 36.6 °C is 97.88 °F, shown with one decimal as 97.9. The reading is stored once in Celsius and
  // converted when shown, so switching the unit back gives 36.6 again.
  setProfile([](vantaline::UserProfile& profile) { profile.setTemperatureUnit(1); });
  EXPECT_EQ(model.latestTemperatureText(), "97.9" + localized("temperature_fahrenheit_symbol"));
  setProfile([](vantaline::UserProfile& profile) { profile.setTemperatureUnit(0); });
  EXPECT_EQ(model.latestTemperatureText(), "36.6" + localized("temperature_celsius_symbol"));
  EXPECT_TRUE(model.hasTemperatureReadingToday());
  // The reading is still stored, but a switched-off section answers that there is none for today.
  model.isTemperatureEnable = false;
  EXPECT_FALSE(model.hasTemperatureReadingToday());
}

TEST_F(OverviewTextsTest, TodaysNewestReadingIsAValidOneMeasuredTodayByLocalTime) {
  SnapshotViewModel model;
  // The two readings that do not count, one deleted and one with level key 2, are later than the
  // valid one at minute 10. A search that took the newest first and checked it afterwards would
  // find nothing.
  storeTemperature(todayAt(30), 38.2, [](auto& r) {
    r.setIsDelete(true);
    r.setAppData("AH");
  });
  storeTemperature(todayAt(20), 39.1, [](auto& r) { r.setLevelKey(2); });
  EXPECT_FALSE(model.hasTemperatureReadingToday());
  EXPECT_EQ(model.latestTemperatureText(), "");
  storeTemperature(todayAt(10), 36.6);
  EXPECT_EQ(model.latestTemperatureText(), "36.6" + localized("temperature_celsius_symbol"));
  // The deleted reading carries the app data "AH", so this also shows that the origin is taken
  // from the chosen reading and not from a skipped one.
  EXPECT_FALSE(model.isLatestTemperatureFromAppleHealth());

  EXPECT_FALSE(model.hasOxygenReadingToday());
  storeOxygen(todayAt(10), 97, 64);
  // Level, pulse and origin all differ from those of the valid reading, so the checks below would
  // tell if a single one came from this record.
  storeOxygen(todayAt(20), 88, 91, [](auto& r) {
    r.setIsDeleted(true);
    r.setAppData("AH");
  });
  // Measured today but abroad, where it was still yesterday evening.
  storeOxygen(todayAt(30), 90, 80, [](auto& r) {
    // One hour before the local start of today falls on yesterday. The start date still makes this
    // the newest reading of the three, so only the local date can rule it out. It works because
    // the change runs after storeOnPhone has set its own local date.
    r.setMeasurementLocalDate(vantaline::Utilities::localTimestamp(todayStart()) - 3600000);
  });
  EXPECT_TRUE(model.hasOxygenReadingToday());
  EXPECT_EQ(model.latestOxygenLevelText(), "97");
  EXPECT_EQ(model.latestPulseText(), "64");
  EXPECT_FALSE(model.isLatestOxygenFromAppleHealth());
}

TEST_F(OverviewTextsTest, MedicinesAreGroupedAndSortedByScalarValues) {
  SnapshotViewModel model;
  // A null argument is accepted and leaves the list empty.
  model.loadTodayMedications(nullptr);
  EXPECT_TRUE(model.medicationList.empty());
  // A null name leaves the field out altogether, rather than storing an empty name.
  auto entry = [](const char* name) {
    platform::Dictionary fields{{"status", Value("unconsumed")}};
    if (name)
      fields.set("medicineName", Value(name));
    return fields;
  };
  // Three entries share a name, one stands alone and one has no name. The unnamed one joins no
  // group, so five entries make two groups.
  model.medicationList = {entry("aspirin"), entry("Bisoprolol"), entry("aspirin"), entry(nullptr),
                          entry("aspirin")};
  model.groupMedications();
  ASSERT_EQ(model.sortedMedicineData.size(), 2u);
  // Capital letters come before small ones in scalar order, so "Bisoprolol" (B is 66) precedes
  // "aspirin" (a is 97), the reverse of a dictionary's order.
  EXPECT_EQ(model.sortedMedicineData[0].first, "Bisoprolol");
  EXPECT_EQ(model.sortedMedicineData[1].second.size(), 3u);
  EXPECT_DOUBLE_EQ(model.medicationTableHeight(), 168);
  // 20:05 is written on the 12-hour clock, with the minutes padded to two digits.
  EXPECT_EQ(model.reminderTimeText(vantaline::ReminderTime(20, 5)), "8:05 PM");
}

TEST_F(OverviewTextsTest, EachCallPastTheLastOverlayPostsOverlayEndedOnce) {
  SnapshotViewModel model;
  std::vector<std::optional<std::string>> shown;
  // An empty item is recorded as well, since that is how the observer learns that no overlay is
  // left.
  model.tutorialOverlayObserver.listener = [&](const auto& item) {
    shown.push_back(item ? std::optional<std::string>(item->name) : std::nullopt);
  };
  vantaline::TutorialOverlayDetailItem first, second;
  first.name = "snapshotFirst";
  second.name = "snapshotSecond";
  // The overlays are handed out from the back of this list, so the second one is shown first.
  model.snapshotTutorialOverlays = std::vector{first, second};
  int ended = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "overlayEnded", [&](const platform::Notification&) { ++ended; });
  model.getNextTutorialOverlay(true, true);
  model.getNextTutorialOverlay(false, true);
  // The name shown by the call with true as first argument is recorded in the user defaults; the
  // one shown by the call with false is not.
  EXPECT_TRUE(platform::UserDefaults::standard()->boolForKey("snapshotSecond"));
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey("snapshotFirst"));
  // Both overlays have been handed out, so this call and the next each give the observer an empty
  // item and each queue one notification.
  model.getNextTutorialOverlay(true, true);
  model.getNextTutorialOverlay(true, true);
  // Posted on the main queue, after the observer saw none.
  EXPECT_EQ(ended, 0);
  // The queued posts are delivered only when the main loop runs, which takes the count from 0 to
  // 2.
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(shown, (std::vector<std::optional<std::string>>{"snapshotSecond", "snapshotFirst",
                                                            std::nullopt, std::nullopt}));
  // The callback holds a reference to the local counter, so it has to be removed before the test
  // returns.
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(OverviewTextsTest, AveragesWeightsAndStepsOfToday) {
  SnapshotViewModel model;
  // The time is read once, so the window and the blood-pressure and weight readings are placed
  // from the same moment.
  const platform::Date now = platform::Clock::now();
  const platform::Date hourAgo = now.addingTimeInterval(-3600);
  // An empty window gives zeros, not a failure; the weight query below has a separate flag to tell
  // no reading from a weight of 0.
  EXPECT_EQ(model.bloodPressureAverages(hourAgo, now),
            std::make_tuple(int64_t{0}, int64_t{0}, false));
  EXPECT_EQ(model.latestWeight(hourAgo, now), std::make_tuple(false, 0.0, 0.0));
  // A reading in the last seconds of the window's end minute still counts.
  storeBloodPressure(vantaline::milliseconds(now) - 600000, 120, 80);
  storeBloodPressure(vantaline::milliseconds(now) + 30000, 131, 85);
  // 120 and 131 average 125.5 and 80 and 85 average 82.5; both halves round up, to 126 and 83. If
  // the later reading were left out, the result would be 120 over 80.
  EXPECT_EQ(model.bloodPressureAverages(hourAgo, now),
            std::make_tuple(int64_t{126}, int64_t{83}, false));
  storeWeight(71.5, 23.125, vantaline::milliseconds(now) - 60000, "AH");
  // The weight comes back as stored, while the BMI passes through the rounding to two decimals.
  // The app data "AH" does not keep the weight out.
  EXPECT_EQ(model.latestWeight(hourAgo, now), std::make_tuple(true, 71.5, 23.13));

  // Without goals nothing remains, yet the goal is not reached either, so 0 remaining steps alone
  // must not be read as success.
  EXPECT_EQ(model.stepsRemaining(), 0);
  EXPECT_FALSE(model.isStepGoalReached());
  vantaline::UserGoals goals;
  goals.setEmailAddress(kEmail);
  goals.setSteps(10000);
  // The goals are set on the model directly and not stored. With no activity yet, the whole 10000
  // remain.
  model.userGoals = goals;
  EXPECT_EQ(model.stepsRemaining(), 10000);
  EXPECT_FALSE(model.isStepGoalReached());
  // 12000.7 steps exceed the goal by about 2000; the remainder stops at 0 instead of going
  // negative.
  storeActivity(12000.7, 8);
  EXPECT_EQ(model.stepsRemaining(), 0);
  EXPECT_TRUE(model.isStepGoalReached());
}

}  // namespace
}  // namespace apptest::overviewtextstest
