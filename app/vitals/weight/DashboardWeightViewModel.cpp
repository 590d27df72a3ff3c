/*
 * Turns the loaded weights, the user's goal and the profile's unit into the texts, fonts and
 * figures a weight card shows. loadReadings fetches the list, which the rest of the code takes to
 * run from oldest to newest, and hands the same list to the graph's model. Trend and goal results
 * come from the ends of that list, while the reading panel's texts come from selectedReading,
 * which selectReading moves. Weights and goal stay in kilograms and are converted and rounded only
 * when a result is built. Unit and goal are asked for anew at each call, but new readings appear
 * only after another loadReadings.
 */
#include "vitals/weight/DashboardWeightViewModel.h"
#include "data/UserGoals.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/AppLanguage.h"
#include "base/units/Util.h"
#include "data/Record.h"
#include "data/WeightProfile.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Screen.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "ui/ColorHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "ui/WeightUnitLabel.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

namespace {

using platform::graphics::AttributedString;
using platform::graphics::Font;
using platform::graphics::TextAttributes;

double dwRoundedTo(double value, int decimals) {
  return HistroyWeightCellViewModel::roundedTo(value, decimals);
}

bool dwDecimalComma() {
  return HistroyWeightCellViewModel::usesDecimalComma();
}

// Changes every point in the text, not just the first, so the number passed in should carry no
// other points, such as grouping marks.
std::string dwWithComma(std::string text) {
  if (dwDecimalComma())
    std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

// Empty when there is no profile. Callers then give "--", a blank or an empty result instead of
// assuming a unit.
std::optional<std::string> dwProfileUnit() {
  auto profile = WeightProfile::current();
  if (!profile)
    return std::nullopt;
  return profile->weightUnit;
}

// The index of a unit in the list "lbs", "kg", "st"; -1 outside it.
int dwUnitIndex(const std::string& unit) {
  if (unit == "lbs")
    return 0;
  if (unit == "kg")
    return 1;
  if (unit == "st")
    return 2;
  return -1;
}

std::string dwUnitLabel(const std::string& unit) {
  const int index = dwUnitIndex(unit);
  // The index is tested first because -1 stands for a unit outside the list; such a unit gets an
  // empty label.
  return index < 0 ? std::string() : weightUnitLabel(index);
}

// The unit written after a weight or a difference: kilograms by their label in the app's
// language, as the reading's own weight names them; "lbs" and a unit the app does not know as the
// profile spells them.
std::string dwUnitText(const std::string& unit) {
  return unit == "kg" ? dwUnitLabel(unit) : unit;
}

// The weight is narrowed to float for the conversion, which leaves about seven significant digits,
// so callers round the result to 1 decimal before showing it.
double dwPounds(double kilograms) {
  return Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitPound, 0,
                                   static_cast<float>(kilograms));
}

// Whole stones (flag 1) or the pounds beyond them (flag 0).
double dwStonePart(double kilograms, int flag) {
  return Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, flag,
                                   static_cast<float>(kilograms));
}

std::string dwBritishDecimal(double value) {
  return decimalFormatted(Weight::decimalText(value)).value_or("");
}

// "11 def_stone 6.2 def_lb " with both figures rounded to 1 decimal, pounds that round up to 14
// carried into a stone.
std::string dwStoneText(double kilograms) {
  const auto [stones, pounds] = HistroyWeightCellViewModel::stonesAndPounds(kilograms);
  return dwBritishDecimal(stones) + " " + localized("def_stone") + " " + dwBritishDecimal(pounds) +
         " " + localized("def_lb") + " ";
}

// Whole values as integers, others to 2 decimals, with the comma rule.
std::string dwMeasureText(double value) {
  return HistroyWeightCellViewModel::displayNumber(value);
}

// The difference in the display unit: pounds to 1 decimal for "lbs", kilograms to 2 otherwise.
double dwDifferenceInUnit(const std::string& unit, double kilograms) {
  return unit == "lbs" ? dwRoundedTo(dwPounds(kilograms), 1) : dwRoundedTo(kilograms, 2);
}

std::optional<FeatureType> dwWeightDisplayType() {
  auto configuration = RegionAppDisplaySettingsConfiguration::selected();
  if (!configuration)
    return std::nullopt;
  return configuration->dashboardFeatures.weight;
}

// The zone is read as seconds from UTC. A value of a whole day or more in either direction is
// dropped for 0: "19800" gives 19800, "90000" gives 0.
int dwOffsetOf(const Weight& reading) {
  const int64_t offset = Record::integerFromText(reading.timeZone());
  return offset > -86400 && offset < 86400 ? static_cast<int>(offset) : 0;
}

// startDate counts milliseconds; the integer division drops the part below a second before the
// value becomes a date.
platform::Date dwReadingDate(const Weight& reading) {
  return platform::Date(static_cast<double>(reading.startDate() / 1000));
}

// The day a reading is dated by, as its date text shows it: its own date at its own offset, in
// days since 1970.
int64_t dwOwnDay(const Weight& reading) {
  const int64_t local = reading.startDate() / 1000 + dwOffsetOf(reading);
  // Plain integer division rounds toward zero, which would put the last day before 1970 into day
  // 0. The negative branch rounds down instead: local -1 gives -(86400 / 86400) = -1, and -86400
  // also gives -1.
  return local >= 0 ? local / 86'400 : -((-local + 86'399) / 86'400);
}

std::string dwDateText(const Weight& reading) {
  const std::string language = appLocalizedLanguage();
  return reformatDateString(
      formatDate(dwReadingDate(reading), dwOffsetOf(reading), language, false), language, false,
      false, false, false);
}

// Built on the first call and shared by later ones, so the font is not looked up again for each
// text.
const Font& dwNumberFont() {
  static const Font font = fontNamed("Lato-Black", 60);
  return font;
}

const Font& dwUnitFont() {
  static const Font font = fontNamed("Lato-Bold", 20);
  return font;
}

// Every passage between "[" and "]" in bold navy, the brackets removed.
AttributedString dwBoldingBetweenBrackets(const std::string& text, double size) {
  // Works left to right, one bracket pair per turn. In "Tap [Add] now" open is 4 and close is 8:
  // "Tap " goes out plain, "Add" bold, and the scan resumes at 9 with " now".
  AttributedString out;
  const TextAttributes plain(fontNamed("Lato-Regular", size));
  const TextAttributes bold(fontNamed("Lato-Bold", size), colorFromHexString("#0A1F44", 1));
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('[', at);
    const size_t close = open == std::string::npos ? open : text.find(']', open);
    // Reached when no "[" is left or when one is never closed. The rest goes out plain, and an
    // unclosed bracket stays visible in it.
    if (close == std::string::npos) {
      out.append(text.substr(at), plain);
      break;
    }
    if (open > at)
      out.append(text.substr(at, open - at), plain);
    out.append(text.substr(open + 1, close - open - 1), bold);
    at = close + 1;
  }
  return out;
}

}  // namespace

// The end of the date range is fixed here, before loadReadings derives the start from it. A later
// loadReadings does not move it forward by itself.
DashboardWeightViewModel::DashboardWeightViewModel() : readingEndDate(platform::Clock::now()) {
  loadReadings();
}

// Returns a reference to the stored check, so a caller can assign its own; until then the answer
// is false. Callers write two pairs of parentheses, one to get the check and one to run it. An
// empty function must not be assigned, as running it throws.
std::function<bool()>& DashboardWeightViewModel::bodyCompositionScalePaired() {
  static std::function<bool()> check = [] { return false; };
  return check;
}

// Replaces the list and puts the selection back on the newest reading, so an earlier choice is
// lost on every reload. The seven-day start date is only stored and passed to the graph's model;
// it does not filter the readings here.
void DashboardWeightViewModel::loadReadings() {
  readingStartDate = platform::Calendar::current().dateByAdding(platform::Calendar::Component::day,
                                                                -7, readingEndDate);
  readings = WeightDataManager::shared().dashboardWeightReadings();
  selectedReading = readings.empty() ? std::nullopt : std::optional<Weight>(readings.back());
  graphViewModel.readings = readings;
  graphViewModel.loadLatestReading();
  graphViewModel.readingStartDate = readingStartDate;
}

// The words need care: "first" is the oldest loaded reading, "current" the newest, and "last" the
// one before the newest. With a single reading all three select it, with none the selection is
// cleared, and an unknown word leaves it as it was.
void DashboardWeightViewModel::selectReading(const std::string& type) {
  if (type != "first" && type != "last" && type != "current")
    return;
  if (readings.empty()) {
    selectedReading.reset();
  } else if (type == "first") {
    selectedReading = readings.front();
  } else if (type == "current" || readings.size() == 1) {
    selectedReading = readings.back();
  } else {
    // At least two readings exist here, since the empty list and the single reading were handled
    // above, so the subtraction cannot wrap round.
    selectedReading = readings[readings.size() - 2];
  }
}

// selectedReading is a copy, so it is matched to the newest reading by its start time and local
// date rather than by identity.
bool DashboardWeightViewModel::isNewestSelected() const {
  return selectedReading && !readings.empty() &&
         selectedReading->startDate() == readings.back().startDate() &&
         selectedReading->measurementLocalDate() == readings.back().measurementLocalDate();
}

// Compares the two newest readings. Without a unit or a second reading the result is
// default-built. For 80 kg followed three days later by 79.25 kg, the difference is 0.75, isGain
// is false, and the key is weight_lost_text with 3 as the day count.
DashboardWeightViewModel::WeightChange DashboardWeightViewModel::weightChangeText() const {
  const auto unit = dwProfileUnit();
  if (readings.size() < 2 || !unit)
    return {};
  const Weight& newest = readings.back();
  const Weight& previous = readings[readings.size() - 2];
  const double difference =
      dwDifferenceInUnit(*unit, std::fabs(previous.measurement() - newest.measurement()));
  const std::string differenceText = formatWeightDifference(*unit, difference);
  // The days between the dates the two readings show, each in its own zone, so that readings
  // taken elsewhere count as the card dates them.
  const int64_t span = dwOwnDay(newest) - dwOwnDay(previous);
  // The clamp keeps the cast to int within range however far apart the dates are. Everything below
  // one day takes the same wording, so a negative span needs no exact value.
  const int days = static_cast<int>(std::clamp<int64_t>(span, -1, 1'000'000));
  // An unchanged weight counts as a gain, of 0.
  const bool isGain = !(newest.measurement() < previous.measurement());
  if (days < 1)
    return {differenceText + " " + localized(isGain ? "def_gained_label" : "def_lost_label"),
            isGain};
  // One day takes the singular ("in 1 day").
  const std::string key =
      std::string(isGain ? "weight_gained_text" : "weight_lost_text") + (days == 1 ? "_one" : "");
  return {Utilities::formatted(localized(key), {differenceText, std::to_string(days)}), isGain};
}

// No record, zero and a negative weight all mean that no goal is set, so callers need to test only
// for an empty result.
std::optional<double> DashboardWeightViewModel::goalWeight() {
  const auto record = UserGoals::current(UserProfileManager::currentUserEmail());
  const double goal = record ? record->weight() : 0;
  return goal > 0 ? std::optional<double>(goal) : std::nullopt;
}

// Gives 0 to 1, measured from the oldest loaded reading and not from the day the goal was set.
// From 90 kg to 85 kg with a goal of 80 kg it is 5 / 10 = 0.5.
float DashboardWeightViewModel::goalProgress() const {
  const auto goalValue = goalWeight();
  if (!goalValue || readings.empty())
    return 0;
  const double first = readings.front().measurement();
  const double last = readings.back().measurement();
  const double goal = *goalValue;
  // Holds when the weight has moved toward the goal without passing it. Either half puts the goal
  // strictly on one side of the first reading, so the division below never has a zero divisor.
  if ((last < first && last >= goal) || (first < last && last <= goal)) {
    const auto progress = static_cast<float>(std::fabs((first - last) / (first - goal)));
    return std::min(progress, 1.0f);
  }
  // A goal passed from either side counts as complete, as does a lone reading exactly on it. A
  // weight that moved away from the goal gives 0.
  const bool passed = (first < goal && last >= goal) || (first > goal && last <= goal) ||
                      (readings.size() == 1 && last == goal);
  return passed ? 1.0f : 0.0f;
}

// The distance is absolute, so the text is the same above and below the goal. When something is
// missing the result is one space, not an empty string.
std::string DashboardWeightViewModel::awayFromGoalText() const {
  const auto goal = goalWeight();
  const auto unit = dwProfileUnit();
  if (readings.empty() || !goal || !unit)
    return " ";
  const double difference =
      dwDifferenceInUnit(*unit, std::fabs(readings.back().measurement() - *goal));
  return Utilities::formatted(localized("def_away_from_max_limit"),
                              {formatWeightDifference(*unit, difference)});
}

// The value must already be in the unit dwDifferenceInUnit gives: pounds for "lbs", but kilograms
// for "st", because the split into stones and pounds happens here. Passing pounds with "st" would
// convert them a second time.
std::string DashboardWeightViewModel::formatWeightDifference(const std::string& unit,
                                                             double value) {
  if (unit == "st") {
    const std::string pounds = dwBritishDecimal(dwRoundedTo(dwStonePart(value, 0), 3)) +
                               dwWithComma(" " + localized("def_lb"));
    const double stones = dwStonePart(value, 1);
    // Below one whole stone the stone figure is left out: 5 kg is about 11.023 pounds and shows
    // pounds alone, while 10 kg shows 1 stone and about 8.046 pounds.
    const std::string first = stones == 0 ? pounds
                                          : dwBritishDecimal(dwRoundedTo(stones, 3)) + " " +
                                                localized("def_stone") + " " + pounds;
    return Utilities::formatted("%@ %@", {first, ""});
  }
  return Utilities::formatted("%@ %@", {dwWithComma(Weight::decimalText(value)), dwUnitText(unit)});
}

std::string DashboardWeightViewModel::selectedReadingDateText() const {
  return selectedReading ? dwDateText(*selectedReading) : "--";
}

std::string DashboardWeightViewModel::lastReadingDateTimeText() const {
  return lastReadingDateTimeText(selectedReading, isNewestSelected());
}

// Only the newest reading is set into the "last reading" sentence; an older one shows its bare
// date and time. Without a reading the sentence is kept, with "-" in place of the date.
std::string DashboardWeightViewModel::lastReadingDateTimeText(const std::optional<Weight>& reading,
                                                              bool isNewest) {
  const std::string format = localized("weight_last_weight_reading_label");
  if (!reading)
    return Utilities::formatted(format, {"-"});
  const std::string language = appLocalizedLanguage();
  const std::string time =
      convertTimeString(timeString(dwReadingDate(*reading), dwOffsetOf(*reading)),
                        UserProfileManager::is24HourTime(), language);
  const std::string text = dayAndTimeText(dwDateText(*reading), time);
  return isNewest ? Utilities::formatted(format, {text}) : text;
}

// A BMI of zero or less is treated as not available. On the newest reading a message about the
// missing height takes its place; an older reading shows only "--".
std::string DashboardWeightViewModel::bmiText() const {
  if (!selectedReading || !std::isfinite(selectedReading->bmi()))
    return "--";
  const double bmi = selectedReading->bmi();
  if (bmi > 0)
    return dwMeasureText(bmi);
  if (!isNewestSelected())
    return "--";
  // With no region configuration the display type is empty, which does not equal STANDARD, so the
  // extended wording is used.
  return localized(dwWeightDisplayType() == FeatureType::STANDARD
                       ? "weight_bmi_value_no_height_set"
                       : "extended_weight_bmi_value_no_height_set");
}

std::string DashboardWeightViewModel::restingMetabolismText() const {
  if (!selectedReading)
    return "--";
  const double value = selectedReading->restingMetabolism();
  // Written as !(value > 0) so that zero and negative values both end as "--".
  if (!std::isfinite(value) || !(value > 0))
    return "--";
  return dwMeasureText(value);
}

// A value of zero or less gets the small font, because bmiText may then hold a sentence instead of
// a number. With nothing selected, "--" keeps the large size.
Font DashboardWeightViewModel::valueFont(double value) const {
  if (selectedReading && value <= 0)
    return fontNamed("Lato-Regular", 13);
  const auto& screen = platform::ui::Screen::main();
  const bool tabletLandscape =
      screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad && screen.isLandscape();
  return fontNamed("Lato-Regular", tabletLandscape ? 33 : 22);
}

Font DashboardWeightViewModel::bmiValueFont() const {
  return valueFont(selectedReading ? selectedReading->bmi() : 1);
}

Font DashboardWeightViewModel::restingMetabolismValueFont() const {
  return valueFont(selectedReading ? selectedReading->restingMetabolism() : 1);
}

// Gives a bare number without its unit. For "st" this is the total in pounds, not stones: one
// figure cannot hold both parts.
std::optional<double> DashboardWeightViewModel::selectedWeightValue() const {
  const auto unit = dwProfileUnit();
  if (!unit || !selectedReading)
    return std::nullopt;
  const double kilograms = selectedReading->measurement();
  if (*unit == "lbs" || *unit == "st")
    return dwRoundedTo(dwPounds(kilograms), 1);
  return dwRoundedTo(kilograms, 2);
}

std::string DashboardWeightViewModel::selectedWeightText() const {
  const auto unit = dwProfileUnit();
  if (!unit || !selectedReading)
    return "--";
  const double kilograms = selectedReading->measurement();
  if (*unit == "lbs")
    return Weight::decimalText(dwRoundedTo(dwPounds(kilograms), 1)) + "  lbs";
  if (*unit == "st")
    return dwStoneText(kilograms);
  return Weight::decimalText(dwRoundedTo(kilograms, 2)) + " " + dwUnitLabel(*unit);
}

// Builds the same weight as selectedWeightText, with large figures and small units. For stones
// each figure is followed by its own unit, hence four pieces in two alternating fonts.
AttributedString DashboardWeightViewModel::selectedWeightAttributedText() const {
  const auto unit = dwProfileUnit();
  if (!unit || !selectedReading)
    return AttributedString("--");
  const double kilograms = selectedReading->measurement();
  AttributedString out;
  if (*unit == "st") {
    const auto [stones, pounds] = HistroyWeightCellViewModel::stonesAndPounds(kilograms);
    out.append(dwBritishDecimal(stones), TextAttributes(dwNumberFont()));
    out.append(localized("def_stone") + " ", TextAttributes(dwUnitFont()));
    out.append(dwBritishDecimal(pounds), TextAttributes(dwNumberFont()));
    out.append(localized("def_lb"), TextAttributes(dwUnitFont()));
    return out;
  }
  const bool inPounds = *unit == "lbs";
  const double value = inPounds ? dwRoundedTo(dwPounds(kilograms), 1) : dwRoundedTo(kilograms, 2);
  out.append(dwWithComma(Weight::decimalText(value)), TextAttributes(dwNumberFont()));
  out.append(dwUnitLabel(*unit), TextAttributes(dwUnitFont()));
  return out;
}

// Applies the same rounding as the selected weight, 1 decimal for pounds and 2 for kilograms, so
// that goal and reading can be compared on the card.
std::string DashboardWeightViewModel::goalWeightText() {
  const auto goal = goalWeight();
  const auto unit = dwProfileUnit();
  if (!goal || !unit)
    return "--";
  if (*unit == "lbs")
    return dwWithComma(Weight::decimalText(dwRoundedTo(dwPounds(*goal), 1))) + "  lbs";
  if (*unit == "st")
    return dwWithComma(dwStoneText(*goal));
  return dwWithComma(Weight::decimalText(dwRoundedTo(*goal, 2))) + " " + dwUnitText(*unit);
}

// May return an empty text: that happens when no instruction is asked for and no scale is paired.
// The parts are joined before the brackets are read, so bold passages work in both.
AttributedString DashboardWeightViewModel::noReadingsMessage(bool withInstruction) {
  std::string text = withInstruction ? localized("weight_instructions_record_readings_graph") : "";
  if (bodyCompositionScalePaired()()) {
    if (withInstruction)
      text += "\n\n";
    text += localized("bcm_usage_disclaimer");
  }
  return dwBoldingBetweenBrackets(text, 16);
}

// Despite being const and named like a question, it records the disclaimer as shown when it
// answers true, and later calls then answer false while that stored flag remains. Call it only
// when the disclaimer will really be displayed.
bool DashboardWeightViewModel::shouldShowBCMDisclaimer(bool isManualReadingAdded) const {
  auto defaults = platform::UserDefaults::standard();
  // The stored flag is tested first and the scale check last, so the check runs only for a first,
  // manually added reading.
  if (defaults->boolForKey(bcmDisclaimerDisplayedKey) || !isManualReadingAdded ||
      readings.size() != 1 || !bodyCompositionScalePaired()())
    return false;
  defaults->setBool(true, bcmDisclaimerDisplayedKey);
  return true;
}

void DashboardWeightViewModel::showNextTutorialOverlay(TutorialFetchType fetchType,
                                                       bool isDismissed) {
  popNextTutorialOverlay(weightTutorialOverlays, tutorialOverlayObserver);
  // Read after the pop, so the name stored below is that of the overlay the observer holds now,
  // not the one it held before the call. It is marked only for a data fetch that follows a
  // dismissal.
  const auto& shown = tutorialOverlayObserver.value;
  if (shown && fetchType == TutorialFetchType::data && isDismissed)
    platform::UserDefaults::standard()->setBool(true, shown->name);
}

}  // namespace vantaline
