#include "vitals/weight/AddWeightViewModel.h"

#include <charconv>
#include <cmath>

#include "base/AppLanguage.h"
#include "base/TimeZoneOffset.h"
#include "base/UserLocation.h"
#include "base/VitalDataCategory.h"
#include "base/units/Util.h"
#include "data/UploadFields.h"
#include "data/UserProfile.h"
#include "data/WeightProfile.h"
#include "history/HistoryNotesServices.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/Value.h"
#include "ui/DateHelpers.h"
#include "ui/DisplayFormat.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/Utilities.h"
#include "ui/WeightUnitLabel.h"
#include "user/NorthAmericaRegion.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/HistroyWeightCellViewModel.h"
#include "vitals/weight/WeightEntryServices.h"

namespace vantaline {

namespace addweight {

double rounded(double value, int places) {
  const double scale = std::pow(10.0, places);
  return std::round(value * scale) / scale;
}

size_t characterCount(const std::string& text) {
  size_t count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80)
      ++count;
  return count;
}

// A number written with "." only; 0 when the whole text does not read.
double plainNumber(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end ? value : 0;
}

std::optional<UserProfile> profile() {
  return UserProfile::fetch(UserProfileManager::currentUserEmail());
}

}  // namespace addweight

AddWeightViewModel::AddWeightViewModel() : weightUnit(localized("def_lb"), UnitType::pound) {
  if (auto unit = profileUnit()) {
    if (*unit == "kg")
      weightUnit = {localized("def_kg"), UnitType::kilogram};
    else if (*unit == "st")
      weightUnit = {localized("def_stone"), UnitType::stones};
    else
      weightUnit = {localized("def_lbs"), UnitType::pound};
  }
}

std::optional<std::string> AddWeightViewModel::profileUnit() {
  auto profile = addweight::profile();
  if (!profile)
    return std::nullopt;
  return WeightProfile::normalizedUnit(profile->weightUnit());
}

std::string AddWeightViewModel::weightLabelText() const {
  // The unit as the weight cards name it, in the app's language.
  return Utilities::formatted(localized("weight_add_weight_label") + ":",
                              {weightUnitLabel(weightUnitIndex(profileUnit().value_or("kg")))});
}

int AddWeightViewModel::weightRange(const std::string& forKey) {
  auto path = platform::Bundle::main().pathForResource("PersonalMetricRanges", "plist");
  if (!path)
    return 0;
  auto parsed = platform::PropertyList::parseFile(*path);
  if (!parsed || !parsed->asDictionary())
    return 0;
  const platform::Value* weight = parsed->asDictionary()->find("weight");
  if (!weight || !weight->asDictionary())
    return 0;
  const platform::Value* value = weight->asDictionary()->find(forKey);
  return value && value->isInteger() ? static_cast<int>(value->intValue()) : 0;
}

std::string AddWeightViewModel::localeNumber(double value) {
  std::string text = shortestDecimalText(value);
  if (HistroyWeightCellViewModel::usesDecimalComma())
    for (char& c : text)
      if (c == '.')
        c = ',';
  return text;
}

std::optional<std::string> AddWeightViewModel::validateWeight(const std::string& unit,
                                                              double value) {
  using addweight::rounded;
  const double minimum = weightRange("minWeightPound");
  const double maximum = weightRange("maxWeightPound");
  // The limits as the message names them are the ones checked (a stone value is in pounds).
  const UnitType type = weightUnitType(unit);
  const WeightLimits limits = weightLimits(minimum, maximum, type);
  if (limits.contains(rounded(value, 2)))
    return std::nullopt;
  return weightLimitsMessage(limits);
}

double AddWeightViewModel::calculateBMI(double weightInKg) {
  auto profile = addweight::profile();
  if (!profile)
    return -1;
  const double height = addweight::plainNumber(profile->height());
  if (height == 0)
    return -1;
  return addweight::rounded(weightInKg / std::pow(height / 100, 2), 2);
}

bool AddWeightViewModel::isValidNumber(const std::string& text, int decimalPlaces) {
  if (text.empty())
    return true;
  const auto parsed = optionalDecimalDoubleValue(text);
  if (!parsed)
    return false;
  const std::string shortest = shortestDecimalText(*parsed);
  const size_t mark = text.find_first_of(".,");
  if (mark != std::string::npos &&
      addweight::characterCount(text.substr(mark + 1)) > static_cast<size_t>(decimalPlaces))
    return false;
  return addweight::characterCount(shortest) <= 7;
}

double AddWeightViewModel::stonesToPounds(const std::string& stones, double pounds) {
  return Util::conversionStLbs(static_cast<float>(addweight::plainNumber(stones))) + pounds;
}

std::optional<Weight> AddWeightViewModel::makeWeight(const std::string& dateText,
                                                     const std::string& timeText,
                                                     double weight) const {
  const auto unit = profileUnit();
  if (!unit)
    return std::nullopt;
  const double kilograms =
      *unit == "kg" ? weight : Util::conversionLbsKg(static_cast<float>(weight));
  Weight reading;
  const std::string language = appLocalizedLanguage();
  const std::string text = dateText + " " + timeText;
  const std::string numeric = isNorthAmericaRegion() ? "MM/dd/yyyy " : "dd/MM/yyyy ";
  std::optional<platform::Date> minute;
  for (const std::string& datePart :
       {std::string("MMM dd, yyyy "), std::string("dd MMM, yyyy "), numeric}) {
    minute = parseLocalDate(text, datePart + Utilities::localizedTimeFormat(), language);
    if (minute)
      break;
  }
  // A text that does not read back would stamp the reading with the saving moment: store
  // nothing instead.
  if (!minute)
    return std::nullopt;
  const double now = platform::Date::now().timeIntervalSince1970;
  const double intoMinute = std::fmod(now, 60.0);
  const int64_t start = std::llround((minute->timeIntervalSince1970 + intoMinute) * 1000);
  reading.setStartDate(start);
  reading.setCreatedDate(std::llround(now * 1000));
  reading.setMeasurement(kilograms);
  reading.setBmi(calculateBMI(kilograms));
  reading.setIsManual(true);
  if (auto location = knownUserLocation()) {
    reading.setLatitude(location->latitude);
    reading.setLongitude(location->longitude);
    reading.setZipCode(location->postal);
  }
  reading.setMeasurementLocalDate(start +
                                  platform::Value(reading.timeZone()).integerValue() * 1000);
  // The offset in force at the reading's own moment, as a scale's readings take it: asked with
  // the local time, the hours after a daylight-saving change would take the offset before it.
  if (const auto offset = timeZoneOffset(start)) {
    reading.setTimeZone(std::to_string(*offset));
    reading.setMeasurementLocalDate(start + *offset * 1000);
  }
  return reading;
}

bool AddWeightViewModel::saveWeight(const std::string& dateText,
                                    const std::string& timeText,
                                    double weight) {
  auto reading = makeWeight(dateText, timeText, weight);
  if (!reading || !WeightEntryServices::shared()->makeRecord(*reading))
    return false;
  HistoryNotesServices::shared()->syncVitalData({VitalDataCategory::weight}, "POST");
  HistoryNotesServices::shared()->reminderSyncActionCancel(ReminderType::weight, true);
  return true;
}

}  // namespace vantaline
