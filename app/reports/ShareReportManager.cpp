#include "reports/ShareReportManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/AppLanguage.h"
#include "base/units/Util.h"
#include "data/BloodOxygen.h"
#include "data/Temperature.h"
#include "data/UserProfile.h"
#include "data/UserWatchSettings.h"
#include "data/Weight.h"
#include "platform/foundation/Log.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/DecimalSeparator.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/TextValidation.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"
#include "vitals/activity/ActivityDataManager.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/oxygen/BloodOxygenDataManager.h"
#include "vitals/sleep/Sleep.h"
#include "vitals/sleep/SleepDataManager.h"
#include "vitals/temperature/TemperatureDataManager.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {

namespace offlinereport {

// A reading's timeZone text as whole seconds east of GMT; 0 unless the whole text is an integer
// that fits.
int wholeOffset(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end ? value : 0;
}

// The leading integer of the text (0 without one).
int leadingOffset(const std::string& text) {
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() ? value : 0;
}

bool isWhole(double value) {
  return std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9.0e15;
}

std::string integerText(double value) {
  return std::to_string(static_cast<int64_t>(value));
}

// Rounded to two decimals, halves away from zero, as the shortest decimal text that keeps one
// fraction digit at least (70.25, 70.3, 70.0); the locale's comma where it uses one.
std::string twoDecimalText(double value) {
  double rounded = std::round(value * 100.0) / 100.0;
  if (rounded == 0.0 || !std::isfinite(rounded))
    rounded = std::isfinite(rounded) ? 0.0 : rounded;
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed);
  std::string text = result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
  if (std::isfinite(rounded) && text.find('.') == std::string::npos)
    text += ".0";
  if (currentDecimalSeparator().find(',') != std::string::npos)
    std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

// The shortest decimal text of a 32-bit value, as the converters answer them.
std::string floatText(float value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

std::string doubleText(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

// What every dated sheet asks once: the app language and the 12/24-hour choice.
struct DateCells {
  std::string language = appLocalizedLanguage();
  std::optional<bool> is24Hour = UserProfileManager::is24HourTime();

  std::string date(int64_t milliseconds, int offset) const {
    const platform::Date moment(static_cast<double>(milliseconds) / 1000.0);
    return reformatDateString(formatDate(moment, offset, language, false), language, false, false,
                              false, false);
  }
  std::string time(int64_t milliseconds, int offset) const {
    const platform::Date moment(static_cast<double>(milliseconds) / 1000.0);
    return convertTimeString(timeString(moment, offset), is24Hour, language);
  }
};

bool isNightMode(int64_t mode) {
  return mode == 2 || mode == 3 || mode == 4;
}

bool ppwConsentRequired() {
  const auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  return settings && settings->ppwConsentRequired;
}

bool isHidden(const BloodPressure& reading, bool consentRequired) {
  return consentRequired && reading.deviceSeries() == "ppw" &&
         reading.atrialFibrillationDetection() >= 1;
}

std::vector<std::string> readingCells(const BloodPressure& reading, const DateCells& cells) {
  const int offset = wholeOffset(reading.timeZone());
  return {cells.date(reading.startDate(), offset), cells.time(reading.startDate(), offset),
          std::to_string(reading.systolic()), std::to_string(reading.diastolic()),
          std::to_string(reading.pulse())};
}

std::optional<UserProfile> signedInProfile() {
  return UserProfile::fetch(UserProfileManager::currentUserEmail());
}

template <class Measure>
std::optional<double> measured(const std::optional<Measure>& measure) {
  return measure ? std::optional<double>(measure->measurement()) : std::nullopt;
}

}  // namespace offlinereport
using namespace offlinereport;

ShareReportManager& ShareReportManager::shared() {
  static ShareReportManager* instance = new ShareReportManager();
  return *instance;
}

tl::expected<std::string, ShareReportError> ShareReportManager::createOfflineReport(
    const std::vector<std::string>& vitals,
    platform::Date startDate,
    platform::Date endDate,
    FileType fileType) {
  if (vitals.empty())
    return tl::unexpected(ShareReportError::NoDataFound);
  std::vector<ExcelSheetModel> sheets;
  bool hasData = false;
  for (const std::string& vital : vitals) {
    if (vital == "BP") {
      auto readings =
          BloodPressureDataManager::shared().fetchReadings(startDate, endDate, false, true, false);
      hasData = hasData || !readings.empty();
      sheets.push_back(bloodPressureSheet(readings));
    } else if (vital == "Sleep") {
      auto readings = SleepDataManager::shared().fetchSleepRecords(startDate, endDate, false);
      hasData = hasData || !readings.empty();
      sheets.push_back(sleepSheet(readings));
    } else if (vital == "Activity") {
      auto activities = ActivityDataManager::shared()
                            .activities(startDate, endDate, true)
                            .value_or(std::vector<ActivityReading>());
      std::reverse(activities.begin(), activities.end());
      hasData = hasData || !activities.empty();
      sheets.push_back(activitySheet(activities));
    } else if (vital == "Weight") {
      auto readings = WeightDataManager::shared().fetchReadings(startDate, endDate, false);
      hasData = hasData || !readings.empty();
      sheets.push_back(weightSheet(readings));
    } else if (vital == "Temperature") {
      auto readings = TemperatureDataManager::shared().fetchReadings(startDate, endDate, false);
      hasData = hasData || !readings.empty();
      sheets.push_back(temperatureSheet(readings));
    } else if (vital == "Oxygen") {
      auto readings = BloodOxygenDataManager::shared().readings(startDate, endDate, false);
      hasData = hasData || !readings.empty();
      sheets.push_back(oxygenSheet(readings));
    } else {
      platform::Log::write(platform::LogLevel::Debug, "",
                           "Undefined vital selected for share report feature");
    }
  }
  if (!hasData)
    return tl::unexpected(ShareReportError::NoDataFound);
  const auto days = UserProfileManager::formatDayMonthDates({startDate, endDate});
  if (days.size() < 2)
    return tl::unexpected(ShareReportError::FileNotWritten);
  const std::string fileName =
      Utilities::formatted(localized("premium_report_pdf_file"), {days[0], days[1]});
  auto written =
      fileType == FileType::csv ? writeCSV(fileName, sheets) : writeWorkbook(fileName, sheets);
  if (!written)
    return tl::unexpected(written.error());
  return fileName;
}

// --- The sheets

ExcelSheetModel ShareReportManager::bloodPressureSheet(const std::vector<BloodPressure>& readings) {
  const DateCells cells;
  const bool consentRequired = ppwConsentRequired();
  std::vector<std::string> columns = {localized("def_date_label"),
                                      localized("def_time_label"),
                                      localized("share_report_offline_bp_systolic_mmhg_title"),
                                      localized("share_report_offline_bp_diastolic_mmhg_title"),
                                      localized("share_report_offline_bp_pulse_bpm_title"),
                                      localized("def_notes")};
  const bool hasMode = std::any_of(readings.begin(), readings.end(), [](const BloodPressure& r) {
    return isNightMode(r.measurementMode()) || r.atrialFibrillationMode() != 0;
  });
  if (hasMode) {
    columns.push_back(localized("share_report_offline_bp_measurement_mode_title"));
    if (std::any_of(readings.begin(), readings.end(),
                    [](const BloodPressure& r) { return r.errorCodeNightMode() >= 1; }))
      columns.push_back(localized("share_report_offline_bp_error_number_title"));
  }
  const std::string nocturnal = localized("def_nocturnal");
  const std::string afib = localized("def_afib");
  std::vector<std::vector<std::string>> rows;
  rows.reserve(readings.size());
  for (const BloodPressure& reading : readings) {
    auto subReadings = reading.quorel();
    if (subReadings.empty()) {
      if (isHidden(reading, consentRequired))
        continue;
      auto row = readingCells(reading, cells);
      row.push_back(reading.notes());
      if (isNightMode(reading.measurementMode())) {
        row.push_back(nocturnal);
        if (reading.errorCodeNightMode() >= 1)
          row.push_back(std::to_string(reading.errorCodeNightMode()));
      }
      if (reading.atrialFibrillationMode() != 0)
        row.push_back(afib);
      rows.push_back(std::move(row));
      continue;
    }
    std::stable_sort(subReadings.begin(), subReadings.end(),
                     [](const BloodPressureWithQuorel& a, const BloodPressureWithQuorel& b) {
                       return a.consecutiveMeasurement() > b.consecutiveMeasurement();
                     });
    for (const auto& sub : subReadings) {
      if (isHidden(sub, consentRequired))
        continue;
      auto row = readingCells(sub, cells);
      row.push_back("Quorel\u2122");
      rows.push_back(std::move(row));
    }
  }
  return {localized("share_report_offline_bp_readings_title"), std::move(columns), std::move(rows),
          std::nullopt};
}

ExcelSheetModel ShareReportManager::sleepSheet(const std::vector<Sleep>& readings) {
  const DateCells cells;
  std::vector<std::vector<std::string>> rows;
  rows.reserve(readings.size());
  for (const Sleep& night : readings) {
    const int offset = leadingOffset(night.timeZone());
    const int64_t total = std::max<int64_t>(night.totalSleepTime(), 0);
    rows.push_back({cells.date(night.endDate(), offset),
                    std::to_string(total / 60) + " : " + std::to_string(total % 60),
                    cells.time(night.startDate(), offset), cells.time(night.endDate(), offset)});
  }
  return {localized("share_report_offline_sleep_readings_title"),
          std::vector<std::string>{
              localized("def_date_label"), localized("share_report_offline_sleep_total_time_title"),
              localized("sleep_start_time_label"), localized("sleep_end_time_label")},
          std::move(rows), std::nullopt};
}

ExcelSheetModel ShareReportManager::activitySheet(
    const std::vector<std::variant<Activity, HealthStoreActivity>>& activities) {
  const DateCells cells;
  const std::string deviceSource = localized("korvane_item_title");
  const std::string healthSource = localized("apple_health_button_title");
  std::optional<std::optional<UserWatchSettings>> settings;
  std::string unitLabel;
  std::vector<std::vector<std::string>> rows;
  for (const auto& entry : activities) {
    const auto* device = std::get_if<Activity>(&entry);
    const auto* health = std::get_if<HealthStoreActivity>(&entry);
    const auto steps = device ? measured(device->steps()) : measured(health->steps);
    const double stepCount = steps && std::isfinite(*steps) ? std::trunc(*steps) : 0.0;
    if (!(stepCount > 0))
      continue;
    const int64_t start = device ? device->startDate() : health->startDate;
    const int offset = wholeOffset(device ? device->timeZone() : health->timeZone);
    const auto distance = device ? device->distanceMeasured() : measured(health->distance);
    const auto calories = device ? measured(device->calories()) : measured(health->caloriesBurned);
    std::string distanceCell = "-";
    if (distance) {
      if (!settings)
        settings = UserWatchSettings::find(UserProfileManager::currentUserEmail());
      std::optional<std::string> text;
      if (*settings && (*settings)->distanceUnit() == 1) {
        text = decimalFormatted(
            floatText(Util::conversionKmMile(4099, 4112, static_cast<float>(*distance))));
        unitLabel = localized("def_mi");
      } else {
        text = decimalFormatted(doubleText(std::round(*distance * 100.0) / 100.0));
        unitLabel = localized("def_km");
      }
      distanceCell = text.value_or("--");
    }
    std::string caloriesCell = "-";
    if (calories)
      caloriesCell = decimalFormatted(doubleText(*calories)).value_or("0");
    rows.push_back({cells.date(start, offset), integerText(stepCount), std::move(distanceCell),
                    std::move(caloriesCell), device ? deviceSource : healthSource});
  }
  return {
      localized("share_report_offline_activity_readings_title"),
      std::vector<std::string>{
          localized("def_date_label"), localized("extended_activity_total_steps_activity_label"),
          localized("share_report_offline_activity_total_distance_title") + " (" + unitLabel + ")",
          localized("share_report_offline_activity_total_calories_title"),
          localized("share_report_offline_activity_source_title")},
      std::move(rows), localized("share_report_offline_activity_steps_message")};
}

std::string ShareReportManager::valueText(double value) {
  if (!(value > 0))
    return "-";
  return isWhole(value) ? integerText(value) : twoDecimalText(value);
}

std::string ShareReportManager::percentText(double value) {
  const std::string text = valueText(value);
  return text == "-" ? text : text + "%";
}

ExcelSheetModel ShareReportManager::weightSheet(const std::vector<Weight>& readings) {
  const DateCells cells;
  const auto profile = signedInProfile();
  const std::string stored = profile ? profile->weightUnit() : std::string();
  const std::string unit = stored == "lbs" ? "lbs" : stored == "st" ? "st" : "kg";
  const std::string pound = localized("def_lb");
  const std::string stone = localized("def_stone");
  const std::string healthSource = localized("apple_health_button_title");
  auto& manager = WeightDataManager::shared();
  std::vector<std::vector<std::string>> rows;
  rows.reserve(readings.size());
  for (const Weight& reading : readings) {
    const int offset = wholeOffset(reading.timeZone());
    const double kilograms = reading.measurement();
    std::string weight;
    if (unit == "lbs") {
      weight = decimalFormatted(floatText(Util::conversionKgLbsStLb(8195, 8208, 0,
                                                                    static_cast<float>(kilograms))))
                   .value_or("--") +
               pound;
    } else if (unit == "st") {
      const float value = static_cast<float>(kilograms);
      weight = decimalFormatted(floatText(Util::conversionKgLbsStLb(8195, 8224, 1, value)))
                   .value_or("--") +
               stone +
               decimalFormatted(floatText(Util::conversionKgLbsStLb(8195, 8224, 0, value)))
                   .value_or("--") +
               pound;
    } else {
      weight = isWhole(kilograms) ? integerText(kilograms) : twoDecimalText(kilograms);
    }
    const double bmi = reading.bmi();
    rows.push_back({cells.date(reading.startDate(), offset),
                    cells.time(reading.startDate(), offset), std::move(weight),
                    std::round(bmi * 100.0) / 100.0 < 0 ? std::string("-") : twoDecimalText(bmi),
                    manager.bmiCategory(reading), valueText(reading.restingMetabolism()),
                    percentText(reading.skeletalMusclePercentage()),
                    percentText(reading.bodyFatPercentage()), valueText(reading.visceralFatLevel()),
                    reading.appData() == "AH" ? healthSource : std::string()});
  }
  return {
      localized("share_report_offline_weight_readings_title"),
      std::vector<std::string>{localized("def_date_label"), localized("def_time_label"),
                               localized("def_weight") + " (" + unit + ")", localized("def_bmi"),
                               localized("share_report_offline_weight_category_title"),
                               localized("weight_label_bmi_category_resting_metabolism_title"),
                               localized("understanding_your_reading_skeletal_muscle_title"),
                               localized("understanding_your_reading_body_fat_title"),
                               localized("weight_visceral_fat_level_label"),
                               localized("share_report_offline_activity_source_title")},
      std::move(rows), std::nullopt};
}

ExcelSheetModel ShareReportManager::temperatureSheet(const std::vector<Temperature>& readings) {
  const DateCells cells;
  const auto profile = signedInProfile();
  const bool celsius = !profile || profile->temperatureUnit() == 0;
  std::vector<std::vector<std::string>> rows;
  rows.reserve(readings.size());
  for (const Temperature& reading : readings) {
    const int offset = wholeOffset(reading.timeZone());
    const double value = celsius ? reading.temperatureInCelsius()
                                 : reading.temperatureInCelsius() * 9.0 / 5.0 + 32.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    rows.push_back({cells.date(reading.startDate(), offset),
                    cells.time(reading.startDate(), offset),
                    decimalFormatted(buffer).value_or("0")});
  }
  const std::string unitLabel =
      readings.empty()
          ? std::string()
          : localized(celsius ? "temperature_celsius_symbol" : "temperature_fahrenheit_symbol");
  return {localized("share_report_offline_temperature_readings_title"),
          std::vector<std::string>{localized("def_date_label"), localized("def_time_label"),
                                   localized("def_temperature") + " (" + unitLabel + ")"},
          std::move(rows), std::nullopt};
}

ExcelSheetModel ShareReportManager::oxygenSheet(const std::vector<BloodOxygen>& readings) {
  const DateCells cells;
  std::vector<std::vector<std::string>> rows;
  rows.reserve(readings.size());
  for (const BloodOxygen& reading : readings) {
    const int offset = wholeOffset(reading.timeZone());
    rows.push_back({cells.date(reading.startDate(), offset),
                    cells.time(reading.startDate(), offset), std::to_string(reading.oxygenLevel()),
                    std::to_string(reading.pulse())});
  }
  return {localized("share_report_offline_oxygen_readings_title"),
          std::vector<std::string>{localized("def_date_label"), localized("def_time_label"),
                                   localized("def_oxygen") + "(%)",
                                   localized("share_report_offline_bp_pulse_bpm_title")},
          std::move(rows), std::nullopt};
}

}  // namespace vantaline
