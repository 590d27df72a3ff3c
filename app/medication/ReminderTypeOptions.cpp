#include "medication/ReminderTypeOptions.h"

#include <algorithm>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"
#include "ui/Localization.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace {

constexpr int64_t kMedicationOption = 102;
constexpr int64_t kTemperatureOption = 105;
constexpr int64_t kOxygenOption = 106;

std::vector<ReminderTypeOption> bundledOptions() {
  std::vector<ReminderTypeOption> options;
  auto path = platform::Bundle::main().pathForResource("ReminderTypeOptions", "json");
  if (!path)
    return options;
  auto bytes = platform::files::readFile(*path);
  if (!bytes)
    return options;
  auto json = platform::Json::parse(bytes->toString());
  const platform::Array* rows = json ? json->asArray() : nullptr;
  if (!rows)
    return options;
  for (const platform::Value& row : *rows) {
    const platform::Dictionary* entry = row.asDictionary();
    if (!entry)
      return {};
    options.emplace_back(*entry);
  }
  return options;
}

std::optional<int64_t> optionId(ReminderType type) {
  switch (type) {
    case ReminderType::normal:
      return 107;
    case ReminderType::measure:
      return 101;
    case ReminderType::weight:
      return 103;
    case ReminderType::restingHeartRate:
      return 104;
    case ReminderType::temperature:
      return kTemperatureOption;
    case ReminderType::oxygen:
      return kOxygenOption;
    case ReminderType::medicalAppointment:
      return 108;
    case ReminderType::medication:
    case ReminderType::cardio:
      break;
  }
  return std::nullopt;
}

}  // namespace

ReminderTypeOption::ReminderTypeOption(const platform::Dictionary& dictionary) {
  if (const std::string* text = dictionary["name"].asString())
    name = *text;
  if (const platform::Value value = dictionary["id"]; value.isInteger())
    id = value.longLongValue();
}

ReminderType ReminderTypeOption::reminderType() const {
  switch (id) {
    case 102:
      return ReminderType::medication;
    case 103:
      return ReminderType::weight;
    case 104:
      return ReminderType::restingHeartRate;
    case 105:
      return ReminderType::temperature;
    case 106:
      return ReminderType::oxygen;
    case 107:
      return ReminderType::normal;
    case 108:
      return ReminderType::medicalAppointment;
    default:
      return ReminderType::measure;
  }
}

ReminderTypeOptions& ReminderTypeOptions::shared() {
  static ReminderTypeOptions instance;
  return instance;
}

std::vector<ReminderTypeOption> ReminderTypeOptions::options() const {
  std::vector<ReminderTypeOption> options = bundledOptions();
  auto settings = RegionSettingsManager::shared().selectedRegionSettings();
  const RegionDevicesConfiguration devices =
      settings && settings->devicesConfiguration
          ? *settings->devicesConfiguration
          : RegionDevicesConfiguration(platform::Dictionary{});
  const bool cloudUser = UserProfileManager::isCloudFeatureEnabled();
  std::erase_if(options, [&](const ReminderTypeOption& option) {
    return (option.id == kTemperatureOption && !devices.isTemperatureAvailable) ||
           (option.id == kOxygenOption && !devices.isOxygenAvailable) ||
           (option.id == kMedicationOption && cloudUser);
  });
  return options;
}

std::optional<ReminderTypeOption> ReminderTypeOptions::option(ReminderType type) const {
  for (const ReminderTypeOption& option : options())
    if (option.reminderType() == type)
      return option;
  return std::nullopt;
}

std::optional<std::string> ReminderTypeOptions::localizedName(
    std::optional<ReminderType> type) const {
  const std::optional<int64_t> id = type ? optionId(*type) : std::nullopt;
  if (!id)
    return std::nullopt;
  for (const ReminderTypeOption& option : options())
    if (option.id == *id)
      return localized(option.name);
  return std::nullopt;
}

}  // namespace vantaline
