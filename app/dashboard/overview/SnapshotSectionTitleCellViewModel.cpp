/*
 * Turns the figures a snapshot section has been given into the localized titles, values, colours
 * and messages its rows show. The figures and enable flags are members that must be filled in
 * before a text is asked for; the text methods here read them and change none. Some texts also
 * look up stored data when called, such as the reading-time preference, the profile's weight unit,
 * the latest oxygen reading or a paired scale, so they can change while the figures stay the same.
 * A zero figure or the text "--" stands for a missing value, and a period of 0 means morning while
 * any other number means evening.
 */
#include "dashboard/overview/SnapshotSectionTitleCellViewModel.h"

#include <cctype>
#include <cmath>

#include "base/AppLanguage.h"
#include "base/units/Util.h"
#include "dashboard/overview/OverviewNumbers.h"
#include "data/BloodOxygen.h"
#include "data/UploadFields.h"
#include "data/UserProfile.h"
#include "data/Weight.h"
#include "devices/connectivity/ConnectedDevice.h"
#include "devices/registry/ConnectedDeviceManager.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/NumberFormatter.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/DateHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/WQFonts.h"
#include "ui/WeightUnitLabel.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/UserTimePref.h"
#include "vitals/sleep/SleepDetailsViewModel.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"

namespace vantaline {

namespace sectiontitle {

using platform::graphics::AttributedString;
using platform::graphics::Color;
using platform::graphics::TextAttributes;

// Used as a fallback when the calendar cannot step a day; the normal path uses calendar days,
// which can be 23 or 25 hours long when the clocks change.
constexpr int64_t kSecondsPerDay = 86400;

// With no colour passed, the attributes carry the font alone and leave the colour unset.
TextAttributes regular(double size, std::optional<Color> color = std::nullopt) {
  return {WQFonts::latoRegular(size), color};
}

// The latest blood-oxygen reading (one dated after the start of tomorrow never is); none without
// one.
std::optional<BloodOxygen> latestOxygenReading() {
  // A database that cannot be opened gives the same result as having no reading, so callers handle
  // one empty case.
  auto database = openOverviewDatabase("read the latest blood-oxygen reading");
  if (!database)
    return std::nullopt;
  return BloodOxygen::latestReading(*database);
}

// The limit is exclusive: 89 gives the orange, 90 the green. No reading also gives green, though
// both callers here test for that first and then set no colour at all.
Color oxygenColor(const std::optional<BloodOxygen>& reading) {
  return colorFromHexString(reading && reading->oxygenLevel() < 90 ? "#FF6B00" : "#80C029", 1);
}

// The device manager is asked first, so the database is opened only when it reports no paired
// device of that kind. A database that fails to open counts as no scale.
bool hasWeightScale() {
  if (ConnectedDeviceManager::shared().hasBCMDevicePaired())
    return true;
  auto database = openOverviewDatabase("look for a paired scale");
  if (!database)
    return false;
  // One lookup per identifier, stopping at the first that finds a device. A lookup may return
  // nothing or an empty list, and both mean no match.
  for (const char* included : {"530", "531"}) {
    auto found = ConnectedDevice::pairedDevices(included, "1", -1, true, *database);
    if (found && !found->empty())
      return true;
  }
  return false;
}

}  // namespace sectiontitle

// Gives the reading day that contains `now`, running from one morning start to the second before
// the next. With a morning start of 07:00, 06:30 on the 10th gives the 9th at 07:00 to the 10th at
// 06:59:59, while 08:00 on the 10th gives the 10th at 07:00 to the 11th at 06:59:59.
std::pair<platform::Date, platform::Date> morningEveningWindows(platform::Date now) {
  auto calendar = platform::Calendar::current();
  auto preference = UserTimePref::fetch(UserProfileManager::currentUserEmail());
  std::optional<platform::Date> start;
  if (preference)
    start = calendar.dateBySettingHour(static_cast<int>(preference->morningStartHours()),
                                       static_cast<int>(preference->morningStartMinutes()), 0, now);
  // Reached with no stored preference, or when the calendar cannot set the preferred time on this
  // day; the plain calendar day is used instead.
  if (!start)
    return {startOfDay(now), endOfDay(now)};
  // Before today's morning start the reading day that began yesterday is still running. Without
  // this step the window would start in the future and leave `now` out.
  if (*start > now)
    start = calendar.dateByAdding(platform::Calendar::Component::day, -1, *start)
                .value_or(start->addingTimeInterval(-sectiontitle::kSecondsPerDay));
  // Computed from the final start, so it must follow the step back above.
  const platform::Date next =
      calendar.dateByAdding(platform::Calendar::Component::day, 1, *start)
          .value_or(start->addingTimeInterval(sectiontitle::kSecondsPerDay));
  // One second is taken off so that consecutive windows do not share their boundary instant.
  return {*start, next.addingTimeInterval(-1)};
}

// Returns nothing for a time that cannot be written, which averageTitle relies on. The range check
// comes before the narrowing to int, so a huge stored value is rejected rather than cut down to a
// valid-looking hour. Hour 24 is rejected; midnight is 0.
std::optional<std::string> displayTimeString(int64_t hour, int64_t minute) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
    return std::nullopt;
  auto text =
      vantaline::displayTimeString(static_cast<int>(hour), static_cast<int>(minute),
                                   UserProfileManager::is24HourTime(), appLocalizedLanguage());
  if (!text || text->empty())
    return std::nullopt;
  return text;
}

// Writes the number by the conventions of the app's language, not the device's locale. An empty
// formatter result becomes a plain "0", so callers can join the text without checking it.
std::string localizedNumberString(int64_t number) {
  platform::NumberFormatter formatter;
  formatter.setLocale(platform::Locale(appLocalizedLanguage()));
  std::string text = formatter.string(static_cast<double>(number));
  return text.empty() ? "0" : text;
}

SnapshotSectionTitleCellViewModel::SnapshotSectionTitleCellViewModel()
    : userTimePreferenceDate(platform::Clock::now()) {}

std::string SnapshotSectionTitleCellViewModel::defaultTimeWindow(int period, bool is24Hour) {
  // Written each time in the app's language of the moment, so a change of language shows at once.
  auto n = localizedNumberString;
  // The default day is split at noon. In the 24-hour form the zero is written twice to get two
  // digits, so with Western digits morning reads "( 00 - 12 )" and evening "( 12 - 00 )"; the
  // 12-hour form runs from 12 am to 12 pm and back.
  const bool morning = period == 0;
  if (is24Hour)
    return morning ? "( " + n(0) + n(0) + " - " + n(12) + " )"
                   : "( " + n(12) + " - " + n(0) + n(0) + " )";
  const std::string am = localized("def_am");
  const std::string pm = localized("def_pm");
  return morning ? "(" + n(12) + " " + am + " - " + n(12) + " " + pm + ")"
                 : "(" + n(12) + " " + pm + " - " + n(12) + " " + am + ")";
}

// Picks the line shown in place of figures. A section key not handled here, including those whose
// messages have their own methods (activity and sleep), gets the disabled text.
std::string SnapshotSectionTitleCellViewModel::noReadingsMessage(const std::string& section) const {
  const std::string disabled = localized("overview_disabled");
  const std::string takeReadings = localized("def_take_readings_message");
  if (section == "bp") {
    // The window is worked out afresh on every call, so the answer moves on when a new reading day
    // begins. The stored readings are looked at before the enable flag.
    auto [start, end] = morningEveningWindows(platform::Clock::now());
    if (!BloodPressureDataManager::shared().fetchReadings(start, end, true, false).empty())
      return disabled;
    return isBpEnable ? takeReadings : disabled;
  }
  if (section == "weight") {
    // Zero means no figure, so all four must be zero, with the section enabled, to get past this
    // test. The scale lookup, which may open the database, is thereby skipped when the answer is
    // already known.
    if (cellWeightMorningReading != 0 || cellBMIMorningReading != 0 ||
        cellWeightEveningReading != 0 || cellBMIEveningReading != 0 || !isWeightEnable)
      return disabled;
    return sectiontitle::hasWeightScale() ? takeReadings : localized("activity_no_data_readings");
  }
  const std::pair<const char*, bool> flags[] = {
      {"ekg", isEKGEnable},
      {"musclefat", isMuscleFatEnable},
      {"temperature", isTemperatureEnable},
      {"oxygen", isOxygenEnable},
      {"cardiogram", isCardiogramEnable},
  };
  for (const auto& [key, enabled] : flags)
    if (section == key)
      return enabled ? takeReadings : disabled;
  return disabled;
}

// Builds the row title with its time window in brackets. Blood pressure uses the user's own times
// when a preference is stored; weight does not fetch one and gets the default noon split.
std::string SnapshotSectionTitleCellViewModel::averageTitle(int period,
                                                            bool isBloodPressure) const {
  const bool morning = period == 0;
  const std::string title = isBloodPressure ? localized(morning ? "snapshot_morning_average_title"
                                                                : "snapshot_evening_average_title")
                                            : localized(morning ? "def_morning" : "def_evening");
  auto preference =
      isBloodPressure ? UserTimePref::fetch(UserProfileManager::currentUserEmail()) : std::nullopt;
  if (preference) {
    auto start =
        morning
            ? displayTimeString(preference->morningStartHours(), preference->morningStartMinutes())
            : displayTimeString(preference->eveningStartHours(), preference->eveningStartMinutes());
    auto end =
        morning ? displayTimeString(preference->morningEndHours(), preference->morningEndMinutes())
                : displayTimeString(preference->eveningEndHours(), preference->eveningEndMinutes());
    // Every one of the four times must be writable, whichever period is asked for.
    auto other1 =
        morning
            ? displayTimeString(preference->eveningStartHours(), preference->eveningStartMinutes())
            : displayTimeString(preference->morningStartHours(), preference->morningStartMinutes());
    auto other2 =
        morning ? displayTimeString(preference->eveningEndHours(), preference->eveningEndMinutes())
                : displayTimeString(preference->morningEndHours(), preference->morningEndMinutes());
    // One unwritable time replaces the whole title, not just the window: an evening end hour of 24
    // makes the morning title "--" too.
    if (!start || !end || !other1 || !other2)
      return "--";
    return title + " ( " + *start + " - " + *end + " )";
  }
  // When the clock format is unknown, the 12-hour form is used.
  return title + " " +
         defaultTimeWindow(period, UserProfileManager::is24HourTime().value_or(false));
}

// The averages are shown only as a pair. A systolic of 120 with a diastolic of 0 falls to the
// defaults for both, and only on that path can the atrial-fibrillation message appear, chosen by
// the flag of the same period.
platform::graphics::AttributedString SnapshotSectionTitleCellViewModel::bloodPressureText(
    int period) const {
  const bool morning = period == 0;
  const int64_t systolic = morning ? cellSysMorningAverage : cellSysEveningAverage;
  const int64_t diastolic = morning ? cellDiaMorningAverage : cellDiaEveningAverage;
  if (systolic >= 1 && diastolic >= 1)
    return bloodPressureValuesText(systolic, diastolic, false);
  return bloodPressureValuesText(defaultAverageSys, defaultAverageDia,
                                 morning ? hasAfibInMorningReadings : hasAfibInEveningReadings);
}

platform::graphics::AttributedString SnapshotSectionTitleCellViewModel::bloodPressureValuesText(
    int64_t systolic,
    int64_t diastolic,
    bool showsAfibMessage) const {
  using platform::graphics::AttributedString;
  if (showsAfibMessage)
    return AttributedString(localized("bp_daily_over_view_afib_detection_message"));
  AttributedString text(localized("bp_average_sys") + " ");
  const std::string unit = " " + localized("def_mm_hg");
  BloodPressure reading;
  // One colour is derived from the two values together and shared by both, so a normal diastolic
  // takes the colour of a high systolic. The empty BloodPressure object serves just to reach the
  // classification.
  const auto color = reading.classificationColor(systolic, diastolic);
  auto value = [&](int64_t number) {
    // Each number is tested on its own, so one side can show "--" in black beside a coloured
    // value.
    return number < 1 ? attributedString("--", unit, platform::graphics::Color::black())
                      : attributedString(std::to_string(number), unit, color);
  };
  text.append(value(systolic));
  text.append(seperatorLineWithSpace + localized("def_dia") + " ");
  text.append(value(diastolic));
  return text;
}

// One row holds the message; two rows hold morning and evening. A single non-zero figure is enough
// for both rows, and the period without a weight then shows the defaults.
int SnapshotSectionTitleCellViewModel::weightRowCount() const {
  if (!isWeightEnable || (cellWeightMorningReading == 0 && cellBMIMorningReading == 0 &&
                          cellWeightEveningReading == 0 && cellBMIEveningReading == 0))
    return 1;
  return 2;
}

platform::graphics::AttributedString SnapshotSectionTitleCellViewModel::weightText(
    int period) const {
  const bool morning = period == 0;
  const double weight = morning ? cellWeightMorningReading : cellWeightEveningReading;
  const double bmi = morning ? cellBMIMorningReading : cellBMIEveningReading;
  // The weight alone decides: without one, the period's body-mass index is not shown either, and
  // both values come from the defaults.
  if (weight > 0)
    return weightReadingText(weight, bmi);
  return weightReadingText(defaultWeight, defaultBMI);
}

// Takes the weight in kilograms and writes it in the profile's unit, followed by the body-mass
// index. With no profile the unit is unknown, so the weight label stands without a value, while
// the index is still written.
platform::graphics::AttributedString SnapshotSectionTitleCellViewModel::weightReadingText(
    double weight,
    double bmi) const {
  using platform::graphics::AttributedString;
  const auto black = platform::graphics::Color::black();
  AttributedString text(localized("def_weight") + " ");
  if (auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail())) {
    const std::string unit = profile->weightUnit();
    // The position is the index weightUnitLabel expects; -1 marks an unknown unit and must not be
    // passed to it.
    const int position = unit == "lbs" ? 0 : unit == "kg" ? 1 : unit == "st" ? 2 : -1;
    // A unit outside the list has no label.
    const std::string label = " " + (position < 0 ? std::string() : weightUnitLabel(position));
    // The unit conversions take this narrowed value; the kilogram branch below works from the
    // original double and so keeps its precision.
    const auto kilograms = static_cast<float>(weight);
    // Written as a negation so that a NaN weight also ends up as "--".
    if (!(weight > 0)) {
      text.append(attributedString("--", label, black));
    } else if (unit == "lbs") {
      const double pounds = HistroyWeightCellViewModel::roundedTo(
          Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitPound, 0, kilograms), 1);
      text.append(
          attributedString(withLocaleDecimalSeparator(Weight::decimalText(pounds)), label, black));
    } else if (unit == "st") {
      // The two calls differ just in the third argument: 1 asks for the stones part, 0 for the
      // pounds that go with it. They are written one after the other with their own unit labels,
      // so the joint `label` is not used in this branch.
      const double stones =
          Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, 1, kilograms);
      const double pounds =
          Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, 0, kilograms);
      if (stones > 0) {
        // Formatting can yield nothing, in which case that part is left out together with its
        // unit.
        if (auto shown = decimalFormatted(
                Weight::decimalText(HistroyWeightCellViewModel::roundedTo(stones, 1))))
          text.append(attributedString(*shown, " " + localized("def_stone") + " ", black));
        if (auto shown = decimalFormatted(
                Weight::decimalText(HistroyWeightCellViewModel::roundedTo(pounds, 1))))
          text.append(attributedString(*shown, " " + localized("def_lb"), black));
      }
    } else {
      text.append(attributedString(withLocaleDecimalSeparator(Weight::decimalText(
                                       HistroyWeightCellViewModel::roundedTo(weight, 2))),
                                   label, black));
    }
  }
  text.append(seperatorLineWithSpace + localized("def_bmi") + " ");
  // The body-mass index is written as it is stored, not rounded here.
  text.append(
      bmi > 0 ? attributedString(withLocaleDecimalSeparator(Weight::decimalText(bmi)), "", black)
              : attributedString("--", "", black));
  return text;
}

// The order matters: a completed goal wins over missing steps. The step text must be set and equal
// to "--" to count as no data; an unset one falls through to the disabled text, as does a
// switched-off section.
std::string SnapshotSectionTitleCellViewModel::activityMessageText() const {
  if (isGoalCompleted && isActivitySectionEnable)
    return localized("activity_snapshot_goal_complete");
  if (stepsWalkedForTheDay && *stepsWalkedForTheDay == "--" && isActivitySectionEnable)
    return localized(UserProfileManager::hasPairedKorvaneWatch(true)
                         ? "activity_kv_no_data_readings"
                         : "activity_no_data_readings");
  return localized("overview_disabled");
}

// Starts from the disabled text and replaces it only when a sleep model is present, reports no
// data and the section is on, so a missing model reads as disabled.
platform::graphics::AttributedString SnapshotSectionTitleCellViewModel::sleepMessageText() const {
  std::string key = "overview_disabled";
  if (sleepDetailsViewModel && sleepDetailsViewModel->sleepDataIsEmpty && isSleepEnable)
    key = UserProfileManager::hasPairedKorvaneWatch(true) ? "activity_kv_no_data_readings"
                                                          : "def_take_readings_message";
  return platform::graphics::AttributedString(localized(key), sectiontitle::regular(12));
}

platform::graphics::AttributedString SnapshotSectionTitleCellViewModel::totalSleepTimeText() const {
  std::string text = localized("total_sleep_time_value_label") + " ";
  const auto& model = sleepDetailsViewModel;
  // Both parts must be present; hours without minutes still give "--".
  if (!model || !model->sleepTimeHours || !model->sleepTimeMinuites) {
    text += "--";
  } else {
    // Hours are widened to 64 bits before the multiplication, and the total is passed in minutes:
    // 7 hours 30 minutes becomes 450.
    text += durationText(int64_t{*model->sleepTimeHours} * 60 + *model->sleepTimeMinuites);
  }
  return platform::graphics::AttributedString(text, sectiontitle::regular(15));
}

std::pair<std::string, std::string> SnapshotSectionTitleCellViewModel::muscleFatRow(
    int index,
    const MuscleFatTexts& texts) {
  // Rows 0 and 1 are matched by number and every other index gives the visceral-fat row, so a
  // table with more than three rows would repeat it.
  switch (index) {
    case 0:
      return {localized("understanding_your_reading_body_fat_title"), texts.bodyFatPercentageText};
    case 1:
      return {localized("understanding_your_reading_skeletal_muscle_title"),
              texts.skeletalMusclePercentageText};
    default:
      return {localized("weight_visceral_fat_level_label"), texts.visceralFatLevelText};
  }
}

// Coloured by the latest stored reading, looked up on each call. Without one the title is plain
// text with neither font nor colour set.
platform::graphics::AttributedString SnapshotSectionTitleCellViewModel::oxygenTitleText() const {
  namespace st = sectiontitle;
  auto latest = st::latestOxygenReading();
  if (!latest)
    return platform::graphics::AttributedString(localized("def_spo2"));
  return platform::graphics::AttributedString(localized("def_spo2"),
                                              st::regular(13, st::oxygenColor(latest)));
}

platform::graphics::AttributedString SnapshotSectionTitleCellViewModel::oxygenReadingText() const {
  namespace st = sectiontitle;
  auto latest = st::latestOxygenReading();
  // The number comes from the cell's own field while the colour comes from the stored reading, so
  // the two agree only if the field was filled from that same reading.
  if (!latest)
    return platform::graphics::AttributedString(cellOxygenReading + "%");
  return platform::graphics::AttributedString(cellOxygenReading + "%",
                                              st::regular(13, st::oxygenColor(latest)));
}

platform::graphics::AttributedString SnapshotSectionTitleCellViewModel::pulseTitleText() {
  return platform::graphics::AttributedString(
      localized("def_pulse"), sectiontitle::regular(13, colorFromHexString("#0A1F44", 1)));
}

platform::graphics::AttributedString SnapshotSectionTitleCellViewModel::pulseReadingText() const {
  // The unit is joined straight to the figure; any space between them has to be part of one of the
  // two texts.
  const std::string unit = asciiLowercase(localized("def_bpm_title"));
  return platform::graphics::AttributedString(
      cellOxygenBPPulseReading + unit, sectiontitle::regular(13, colorFromHexString("#0A1F44", 1)));
}

// Matches the stored status exactly, including case; anything else, an empty status too, reads
// "--".
std::string SnapshotSectionTitleCellViewModel::medicationStatusTitle(const std::string& status) {
  if (status == "consumed")
    return localized("medication_taken_title");
  if (status == "unconsumed")
    return localized("medication_not_taken_title");
  if (status == "skipped")
    return localized("medication_skipped_label");
  return "--";
}

platform::graphics::Color SnapshotSectionTitleCellViewModel::medicationStatusColor(
    const std::string& status) {
  if (status == "consumed")
    return colorFromHexString("#009E6A", 1);
  if (status == "skipped")
    return colorFromHexString("#7B92AA", 1);
  // Shared by "unconsumed" and every unknown status, so a row titled "--" is red as well. A new
  // status needs a branch both here and in medicationStatusTitle.
  return colorFromHexString("#BF1919", 1);
}

}  // namespace vantaline
