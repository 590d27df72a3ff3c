#include "vitals/bloodpressure/SymptomsViewModel.h"

#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "settings/TutorialStepQueue.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/DiaryEntryLists.h"

namespace vantaline {

namespace symptomsviewmodel {

constexpr const char* kUnit = "SymptomsViewModel";

std::optional<std::shared_ptr<platform::db::Database>> openDatabase() {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, kUnit,
                         "symptoms not loaded: " + database.error().description());
    return std::nullopt;
  }
  return *database;
}

// Key and selection of the entries of a record's list field (dictionaries of "key" and
// "isSelected").
std::vector<std::pair<std::string, bool>> recordFlags(const platform::db::Object& record,
                                                      const char* field) {
  std::vector<std::pair<std::string, bool>> flags;
  const platform::Value list = record.value(field);
  if (!list.isArray())
    return flags;
  for (const auto& entry : *list.asArray()) {
    const std::string* key = entry["key"].asString();
    if (key)
      flags.emplace_back(*key, entry["isSelected"].boolValue());
  }
  return flags;
}

}  // namespace symptomsviewmodel

SymptomsViewModel::SymptomsViewModel() {
  loadAvailableSymptoms();
  if (RegionAppDisplaySettingsConfiguration::selected()->symptomFeatureAvailable)
    loadSymptoms(platform::Date::now());
  else
    loadSymptomsOfLatestReading();
}

SymptomInfo SymptomsViewModel::symptomInfo(const platform::Value& dictionary) {
  const platform::Dictionary* entry = dictionary.asDictionary();
  return SymptomInfo::fromDictionary(entry ? *entry : platform::Dictionary());
}

std::vector<platform::Value> SymptomsViewModel::defaultSymptomDictionaries() {
  auto path = platform::Bundle::main().pathForResource("Symptoms", "plist");
  if (!path)
    return {};
  auto list = platform::PropertyList::parseFile(*path);
  if (!list || !list->isArray())
    return {};
  std::vector<platform::Value> dictionaries;
  for (const auto& entry : *list->asArray()) {
    if (!entry.isDictionary())
      return {};
    dictionaries.push_back(entry);
  }
  return dictionaries;
}

void SymptomsViewModel::loadAvailableSymptoms() {
  const auto dictionaries = defaultSymptomDictionaries();
  if (dictionaries.empty())
    return;
  availableSymptoms.clear();
  for (const auto& dictionary : dictionaries)
    availableSymptoms.push_back(symptomInfo(dictionary));
}

void SymptomsViewModel::apply(const std::vector<std::pair<std::string, bool>>& standard,
                              const std::vector<std::pair<std::string, bool>>& typed) {
  diarylists::applyEntries(availableSymptoms, manualSymptoms, standard, typed);
}

void SymptomsViewModel::loadSymptoms(platform::Date forReading) {
  currentSymptoms.reset();
  auto database = symptomsviewmodel::openDatabase();
  if (database && (*database)->configuration().records()->find("Symptoms")) {
    const platform::Date start = platform::Calendar::current().startOfDay(forReading);
    const auto from = static_cast<int64_t>(start.timeIntervalSince1970 * 1000);
    using platform::Value;
    using platform::db::field;
    auto found = (*database)
                     ->objects("Symptoms")
                     .filter(field("createdDate") >= Value(from) &&
                             field("createdDate") < Value(from + 86'400'000))
                     .sorted("createdDate", true)
                     .toVector();
    if (!found.empty())
      currentSymptoms = found.front().detachedCopy();
  }
  if (!currentSymptoms) {
    manualSymptoms.clear();
    return;
  }
  apply(symptomsviewmodel::recordFlags(*currentSymptoms, "normalSymptoms"),
        symptomsviewmodel::recordFlags(*currentSymptoms, "manualSymptoms"));
}

void SymptomsViewModel::loadSymptomsOfLatestReading() {
  currentReading.reset();
  if (auto database = symptomsviewmodel::openDatabase())
    if (auto latest = BloodPressure::fetchLatestValidReading(**database))
      currentReading = BloodPressure(latest->detachedCopy());
  if (!currentReading) {
    manualSymptoms.clear();
    return;
  }
  apply(diarylists::keyedFlags(currentReading->normalSymptoms()),
        diarylists::keyedFlags(currentReading->manualSymptoms()));
}

DiaryGridLayout SymptomsViewModel::layout() const {
  return DiaryGridLayout{diarylists::chosen(availableSymptoms).size(), manualSymptoms.size()};
}

int SymptomsViewModel::numberOfSections(bool forAvailable) const {
  return diarylists::itemSections(availableSymptoms, manualSymptoms, forAvailable);
}

int SymptomsViewModel::numberOfItems(int section, bool forAvailable) const {
  return diarylists::itemsInSection(availableSymptoms, manualSymptoms, section, forAvailable);
}

std::optional<SymptomInfo> SymptomsViewModel::symptom(int section, int row) const {
  return diarylists::itemAt(availableSymptoms, manualSymptoms, section, row);
}

DiaryGridLayout SymptomsViewModel::layout(const BloodPressure& reading) {
  return diarylists::readingLayout(reading.normalSymptoms(), reading.manualSymptoms());
}

int SymptomsViewModel::numberOfSections(const BloodPressure& reading) {
  return diarylists::sectionCount(layout(reading));
}

int SymptomsViewModel::numberOfItems(int section, const BloodPressure& reading) {
  return diarylists::itemCount(layout(reading), section);
}

std::optional<std::string> SymptomsViewModel::symptom(int section,
                                                      int row,
                                                      const BloodPressure& reading) {
  return diarylists::readingKeyAt(reading.normalSymptoms(), reading.manualSymptoms(), section, row);
}

std::optional<size_t> SymptomsViewModel::indexOfNormalSymptom(const std::string& key,
                                                              const BloodPressure& reading) {
  return diarylists::indexOfKey(reading.normalSymptoms(), key);
}

std::optional<size_t> SymptomsViewModel::indexOfManualSymptom(const std::string& title,
                                                              const BloodPressure& reading) {
  return diarylists::indexOfTitle(reading.manualSymptoms(), title);
}

std::optional<size_t> SymptomsViewModel::indexOfManualSymptom(const std::string& name) const {
  if (currentSymptoms) {
    const auto typed = symptomsviewmodel::recordFlags(*currentSymptoms, "manualSymptoms");
    for (size_t i = 0; i < typed.size(); ++i)
      if (BloodPressure::manualKeyMatches(typed[i].first, name))
        return i;
    return std::nullopt;
  }
  if (currentReading)
    return indexOfManualSymptom(name, *currentReading);
  return std::nullopt;
}

std::vector<ManualSymptom> SymptomsViewModel::manualSymptomList(
    const SymptomInfo& item,
    const std::optional<BloodPressure>& reading) {
  if (!reading)
    return {};
  return diarylists::withItem(reading->manualSymptoms(), item);
}

void SymptomsViewModel::getNextTutorialOverlay(TutorialFetchType fetchType, bool isDismissed) {
  showNextTutorialStep(symptomsTutorialOverlays, tutorialOverlayObserver, fetchType, isDismissed);
}

}  // namespace vantaline
