/*
 * Reads property lists into dictionaries and narrows them to what the linked-apps screen can
 * offer. The data types are read and filtered by region during construction, while the app
 * catalogue is read on first use and kept. matchAppSources() fills appSources from that catalogue;
 * selectionSources() and sourcesFor() then work on appSources alone, so they answer with nothing
 * until a match has run.
 */
#include "health/AppleHealthDataTypeViewModel.h"

#include <filesystem>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "region/RegionSettings.h"
#include "region/RegionSettingsManager.h"

namespace vantaline {

namespace {

constexpr const char* kLogCategory = "Vantaline/AppleHealthDataTypes";

std::optional<std::string> text(const platform::Dictionary& entry, const char* key) {
  const std::string* value = entry.get(key).asString();
  return value ? std::optional<std::string>(*value) : std::nullopt;
}

}  // namespace

// isBool() is tested before boolValue(), so an entry whose "isEnable" is missing or is a number or
// text stays disabled and is never matched.
HealthAppDataSource::HealthAppDataSource(const platform::Dictionary& entry)
    : name(text(entry, "name")),
      imageName(text(entry, "image")),
      isEnable(entry.get("isEnable").isBool() && entry.get("isEnable").boolValue()),
      bundleIdentifier(text(entry, "bundleIdentifier")),
      id(text(entry, "id")) {}

std::vector<platform::Dictionary> readDictionaryList(const std::string& resource,
                                                     const std::optional<std::string>& path) {
  // A given path replaces the bundle lookup; `resource` then serves only to name the list in log
  // messages.
  std::optional<std::filesystem::path> file;
  if (path)
    file = *path;
  else
    file = platform::Bundle::main().pathForResource(resource, "plist");
  // With an error code, exists() answers false on a file-system failure instead of throwing, so
  // such a path ends as an empty list without a log entry.
  std::error_code error;
  if (!file || !std::filesystem::exists(*file, error))
    return {};
  auto list = platform::PropertyList::parseFile(*file);
  if (!list) {
    platform::Log::write(
        platform::LogLevel::Error, kLogCategory,
        "\"" + resource + ".plist\" could not be read: " + list.error().description());
    return {};
  }
  std::vector<platform::Dictionary> entries;
  const platform::Array* array = list->asArray();
  if (array) {
    for (const auto& entry : *array) {
      const platform::Dictionary* dictionary = entry.asDictionary();
      if (!dictionary) {
        // Null doubles as the failure mark tested after the loop, where the entries gathered so
        // far are given up too: two dictionaries followed by a number give an empty list, not two
        // entries.
        array = nullptr;
        break;
      }
      entries.push_back(*dictionary);
    }
  }
  if (!array) {
    platform::Log::write(platform::LogLevel::Error, kLogCategory,
                         "\"" + resource + ".plist\" is not a list of dictionaries; none is used");
    return {};
  }
  return entries;
}

AppleHealthDataTypeViewModel::AppleHealthDataTypeViewModel()
    : appleHealthDataTypes(loadDataTypes()) {}

std::vector<platform::Dictionary> AppleHealthDataTypeViewModel::loadDataTypes(
    const std::optional<std::string>& path) {
  auto& region = RegionSettingsManager::shared();
  const auto settings = region.selectedRegionSettings();
  // Guards both reads of the devices configuration below. Without region settings, or without that
  // configuration, oxygen and temperature count as unavailable and their sections are dropped.
  const bool hasDevices = settings && settings->devicesConfiguration;
  return filterForRegion(readDictionaryList(dataTypesResource, path),
                         region.isKorvaneWatchSupported(),
                         hasDevices && settings->devicesConfiguration->isOxygenAvailable,
                         hasDevices && settings->devicesConfiguration->isTemperatureAvailable);
}

std::vector<platform::Dictionary> AppleHealthDataTypeViewModel::filterForRegion(
    std::vector<platform::Dictionary> sections,
    bool watchSupported,
    bool oxygenAvailable,
    bool temperatureAvailable) {
  // Works on the by-value parameter, so the caller's list is untouched. With ids 0, 3, 4, 5 and
  // only temperature unavailable, a single call drop(5) leaves 0, 3, 4.
  auto drop = [&sections](int64_t id) {
    std::erase_if(sections, [id](const platform::Dictionary& section) {
      const platform::Value value = section.get("id");
      return !value.isInteger() || value.longLongValue() == id;
    });
  };
  if (!watchSupported)
    drop(3);
  if (!oxygenAvailable)
    drop(4);
  if (!temperatureAvailable)
    drop(5);
  return sections;
}

const std::vector<HealthAppDataSource>& AppleHealthDataTypeViewModel::healthAppSources() {
  // The optional separates "not read yet" from "read and empty", so a missing or refused file is
  // not read again on each call.
  if (!healthAppSources_) {
    std::vector<HealthAppDataSource> sources;
    for (const auto& entry : readDictionaryList(sourcesResource, std::nullopt))
      sources.emplace_back(entry);
    healthAppSources_ = std::move(sources);
  }
  return *healthAppSources_;
}

void AppleHealthDataTypeViewModel::matchAppSources(
    const std::optional<std::vector<platform::Dictionary>>& samples,
    const std::function<void(bool found)>& completion) {
  // Cleared before the early return, so a search without samples does not leave the matches of an
  // earlier one.
  appSources.clear();
  if (!samples || samples->empty()) {
    if (completion)
      completion(false);
    return;
  }
  // The catalogue is the outer loop and the inner one stops at the first hit, which fixes the
  // order and lists an app once however many samples it wrote: catalogue A, B with samples from B,
  // A, B gives A, B.
  for (const auto& source : healthAppSources()) {
    if (!source.isEnable || !source.bundleIdentifier)
      continue;
    for (const auto& sample : *samples) {
      const std::string* writer = sample.get("dataSource").asString();
      if (writer && *writer == *source.bundleIdentifier) {
        appSources.push_back(source);
        break;
      }
    }
  }
  if (completion)
    completion(!appSources.empty());
}

std::vector<CustomSelectionAlertSource> AppleHealthDataTypeViewModel::selectionSources() const {
  std::vector<CustomSelectionAlertSource> entries;
  for (const auto& source : appSources)
    entries.push_back({source.name, source.imageName, source.id.value_or("")});
  return entries;
}

// The result follows the order of the ticked entries, not of appSources. A missing id must become
// the same empty text here as in selectionSources(), or such a source could not be found again.
std::vector<HealthAppDataSource> AppleHealthDataTypeViewModel::sourcesFor(
    const std::vector<CustomSelectionAlertSource>& ticked) const {
  std::vector<HealthAppDataSource> chosen;
  for (const auto& entry : ticked)
    for (const auto& source : appSources)
      if (source.id.value_or("") == entry.id) {
        chosen.push_back(source);
        break;
      }
  return chosen;
}

}  // namespace vantaline
