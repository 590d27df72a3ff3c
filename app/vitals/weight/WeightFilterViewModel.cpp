/*
 * Loads the filter settings and a reference weight when the view model is made, and writes the
 * chosen settings back to the user's profile on saveFilterSettings. Until that call, changes to
 * the range or the switch stay in the view model's fields. The static text functions use none of
 * those fields: they ask for the current profile at each call and convert from kilograms, the unit
 * weights are passed in.
 */
#include "vitals/weight/WeightFilterViewModel.h"

#include <cmath>

#include "base/units/Util.h"
#include "data/UserProfile.h"
#include "data/WeightProfile.h"
#include "platform/db/Database.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

namespace {

// The profile's unit, or the region's default without a profile.
std::string unitInUse() {
  if (auto profile = WeightProfile::current())
    return profile->weightUnit;
  return WeightProfile::normalizedUnit(
      RegionSettingsManager::shared().unitsConfiguration().defaultWeightUnit);
}

float pounds(double kilograms) {
  return Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitPound, 0,
                                   static_cast<float>(kilograms));
}

}  // namespace

std::optional<WeightFilter> weightFilter(int64_t rawValue) {
  if (rawValue == 5)
    return WeightFilter::fiveKgFilter;
  if (rawValue == 10)
    return WeightFilter::tenKgFilter;
  return std::nullopt;
}

// Without a profile the field defaults stay: a 5 kg range with the filter on.
WeightFilterViewModel::WeightFilterViewModel() : latestWeight(loadLatestWeight()) {
  if (auto profile = WeightProfile::current()) {
    // A stored range other than 10 is taken as 5 kg, so the next save writes 5 over it.
    selectedFilter =
        profile->weightRange == 10 ? WeightFilter::tenKgFilter : WeightFilter::fiveKgFilter;
    isAutoFilteringOff = !profile->isWeightFilteringActive;
  }
}

std::optional<Weight> WeightFilterViewModel::loadLatestWeight() {
  // A database that does not open is treated like one without a reading: both go on to the
  // profile's weight.
  if (auto database = platform::db::Database::open(); database && *database)
    if (auto latest = WeightDataManager::shared().fetchLatestReading(false, **database))
      return latest;
  auto profile = WeightProfile::current();
  if (!profile)
    return std::nullopt;
  // Only a readable weight above 0 stands in for a reading.
  auto kilograms = WeightProfile::decimal(profile->weight);
  if (!kilograms || *kilograms <= 0)
    return std::nullopt;
  // Only the measurement is set here, so callers can rely on the weight but not on a start time or
  // a stored record behind it.
  Weight reading;
  reading.setMeasurement(*kilograms);
  return reading;
}

bool WeightFilterViewModel::saveFilterSettings() {
  auto stored = UserProfile::fetch(UserProfileManager::currentUserEmail());
  if (!stored)
    return false;
  // The edits go to a detached copy, and saveUserProfile decides whether they are stored. Clearing
  // isSynced along with them is what leaves the profile waiting for upload.
  UserProfile profile(stored->detachedCopy());
  profile.setWeightRange(static_cast<int64_t>(selectedFilter));
  profile.setIsWeightFilteringActive(!isAutoFilteringOff);
  profile.setIsSynced(false);
  return UserProfileManager::saveUserProfile(profile).has_value();
}

std::string WeightFilterViewModel::stoneText(double kilograms) {
  // Flag 1 gives the whole stones and flag 0 the pounds left over: 70 kg is about 11 stones and
  // 0.3 pounds. A part that cannot be formatted becomes empty text.
  auto part = [&](int flag) {
    const float v = Util::conversionKgLbsStLb(Util::unitKilogram, Util::unitStone, flag,
                                              static_cast<float>(kilograms));
    return decimalFormatted(Weight::decimalText(static_cast<double>(v))).value_or("");
  };
  const std::string stones = part(1);
  std::string poundsText = part(0);
  if (HistroyWeightCellViewModel::usesDecimalComma())
    for (auto& c : poundsText)
      if (c == '.')
        c = ',';
  // The test is on the formatted text, so 5 kg, less than one stone, shows its pounds alone.
  std::string text =
      stones == "0" ? poundsText : stones + " " + localized("def_stone") + " " + poundsText;
  return text + " " + localized("def_lb");
}

std::string WeightFilterViewModel::rangeText(int64_t kilograms) {
  const std::string unit = unitInUse();
  // The fraction is cut off, not rounded: 5 kg is about 11.02 pounds and shows 11, 10 kg about
  // 22.05 and shows 22.
  if (unit == "lbs")
    return std::to_string(
               static_cast<int64_t>(std::trunc(pounds(static_cast<double>(kilograms))))) +
           " " + localized("def_lbs");
  if (unit == "st")
    return stoneText(static_cast<double>(kilograms));
  return std::to_string(kilograms) + " " + localized("def_kg");
}

std::string WeightFilterViewModel::weightText(double kilograms) {
  const std::string unit = unitInUse();
  if (unit == "lbs")
    return Weight::decimalText(HistroyWeightCellViewModel::roundedTo(pounds(kilograms), 1)) + " " +
           localized("def_lbs");
  if (unit == "st")
    return stoneText(kilograms);
  return Weight::decimalText(HistroyWeightCellViewModel::roundedTo(kilograms, 2)) + " " +
         localized("def_kg");
}

platform::graphics::AttributedString WeightFilterViewModel::measuredWeightAttributedText(
    const Weight& weight) {
  using platform::graphics::AttributedString;
  using platform::graphics::TextAttributes;
  auto profile = WeightProfile::current();
  if (!profile)
    return AttributedString("--");
  const TextAttributes black(fontNamed("Lato-Black", 48));
  // stoneText already carries its labels and decimal sign, so number and units share one font
  // here. The other units get the number and the label styled separately.
  if (profile->weightUnit == "st")
    return AttributedString(stoneText(weight.measurement()) + " ", black);
  const bool poundsUnit = profile->weightUnit == "lbs";
  std::string number = Weight::decimalText(
      poundsUnit ? HistroyWeightCellViewModel::roundedTo(pounds(weight.measurement()), 1)
                 : HistroyWeightCellViewModel::roundedTo(weight.measurement(), 2));
  if (HistroyWeightCellViewModel::usesDecimalComma())
    for (auto& c : number)
      if (c == '.')
        c = ',';
  AttributedString text(number + " ", black);
  text.append(localized(poundsUnit ? "def_lbs" : "def_kg"),
              TextAttributes(fontNamed("Lato-Bold", 48)));
  return text;
}

}  // namespace vantaline
