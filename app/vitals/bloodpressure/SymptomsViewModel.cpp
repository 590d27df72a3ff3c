/*
 * Keeps the symptom choices shown to the user in step with a stored record, in one of two modes.
 * With the symptom feature on, that record is the day's Symptoms; with it off, it is the latest
 * valid blood-pressure reading. Loading takes a detached copy of the record and applies its flags
 * to the lists in memory. Changes to manual symptoms stay in memory; in this code only
 * saveSymptom() writes to the database.
 */
#include "vitals/bloodpressure/SymptomsViewModel.h"

#include "base/Milliseconds.h"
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

// An empty result means the failure has been logged, so callers just skip their work. They
// dereference twice: once for the optional, once for the shared pointer.
std::optional<std::shared_ptr<platform::db::Database>> openDatabase() {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, kUnit,
                         "symptoms not loaded: " + database.error().description());
    return std::nullopt;
  }
  return *database;
}

bool symptomFeatureOn() {
  return RegionAppDisplaySettingsConfiguration::selected()->symptomFeatureAvailable;
}

}  // namespace symptomsviewmodel

// The available symptoms come first, because the load that follows applies the stored flags to
// that list.
SymptomsViewModel::SymptomsViewModel() {
  loadAvailableSymptoms();
  if (symptomsviewmodel::symptomFeatureOn())
    loadSymptoms(platform::Date::now());
  else
    loadSymptomsForLatestReading();
}

// A value that is no dictionary is read as an empty one, so the caller gets an entry in any case.
SymptomInfo SymptomsViewModel::symptomInfo(const platform::Value& dictionary) {
  const platform::Dictionary* entry = dictionary.asDictionary();
  return SymptomInfo::fromDictionary(entry ? *entry : platform::Dictionary());
}

// All or nothing: a single entry that is not a dictionary makes the whole result empty, so four
// good entries and one string give none. A missing or unreadable file gives the same result.
std::vector<platform::Value> SymptomsViewModel::symptomDictionaries() {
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
  const auto dictionaries = symptomDictionaries();
  // An empty result leaves the present list untouched; it is cleared only when there is something
  // to replace it.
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

void SymptomsViewModel::loadSymptoms(platform::Date forDayOf) {
  // Reset first, so that a failed opening and a day without a record both end in "no record" and
  // not in the previous day's.
  currentSymptoms.reset();
  if (auto database = symptomsviewmodel::openDatabase())
    if (auto found = Symptoms::symptoms(forDayOf, **database))
      currentSymptoms = Symptoms(found->detachedCopy());
  if (!currentSymptoms) {
    manualSymptoms.clear();
    return;
  }
  apply(diarylists::keyedFlags(currentSymptoms->normalSymptoms()),
        diarylists::keyedFlags(currentSymptoms->manualSymptoms()));
}

// The counterpart of loadSymptoms() for the mode without the feature, with the same handling of a
// missing record.
void SymptomsViewModel::loadSymptomsForLatestReading() {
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

std::optional<size_t> SymptomsViewModel::indexOfNormalSymptom(const std::string& key,
                                                              const BloodPressure& reading) {
  return diarylists::indexOfKey(reading.normalSymptoms(), key);
}

std::optional<size_t> SymptomsViewModel::indexOfManualSymptom(const std::string& title,
                                                              const BloodPressure& reading) {
  return diarylists::indexOfTitle(reading.manualSymptoms(), title);
}

// Answers the position in the stored record's list, not in manualSymptoms, and picks the record by
// mode. Without a loaded record there is no position.
std::optional<size_t> SymptomsViewModel::indexOfManualSymptom(const std::string& name) const {
  if (symptomsviewmodel::symptomFeatureOn())
    return currentSymptoms ? currentSymptoms->indexOfManualSymptom(name) : std::nullopt;
  if (currentReading)
    return indexOfManualSymptom(name, *currentReading);
  return std::nullopt;
}

// A selected item is appended, a deselected one removed. The reading's copy is changed along with
// manualSymptoms only when the feature is off; in day mode the record is left to saveSymptom().
void SymptomsViewModel::updateManualSymptoms(const SymptomInfo& item) {
  const bool dayMode = symptomsviewmodel::symptomFeatureOn();
  if (item.selected) {
    if (!dayMode && currentReading)
      currentReading->setManualSymptoms(manualSymptomList(item, currentReading));
    manualSymptoms.push_back(item);
    return;
  }
  // Has to be looked up before the reading's list is rewritten below, since afterwards the title
  // would no longer be found there.
  const auto found = indexOfManualSymptom(item.title);
  if (!found)
    return;
  if (!dayMode && currentReading) {
    // Rebuilds the list from detached copies, leaving out each entry whose key matches the title,
    // duplicates included.
    std::vector<ManualSymptom> kept;
    for (const auto& entry : currentReading->manualSymptoms())
      if (BloodPressure::manualKeyDiffers(entry.key(), item.title))
        kept.emplace_back(entry.detachedCopy());
    currentReading->setManualSymptoms(kept);
  }
  // The position stems from the record's list, so both lists must keep the same order. The check
  // covers a shorter list: position 2 with two entries erases nothing.
  if (*found < manualSymptoms.size())
    manualSymptoms.erase(manualSymptoms.begin() + static_cast<std::ptrdiff_t>(*found));
}

// Updates the day's record if there is one, otherwise creates it. After success currentSymptoms is
// a fresh detached copy; after a failed write it is empty, so the next call looks the record up by
// day again.
void SymptomsViewModel::saveSymptom(const SymptomInfo& item) {
  auto opened = symptomsviewmodel::openDatabase();
  if (!opened)
    return;
  auto& database = **opened;
  // The day's record, read again: after a failed write the view model holds none, and making a
  // second record of the day would leave the first one answering the day's look-up.
  std::optional<Symptoms> stored;
  // The creation time serves as the record's key; the look-up by day is used only if this finds
  // nothing.
  if (currentSymptoms)
    stored = database.object<Symptoms>(platform::Value(currentSymptoms->createdDate()));
  if (!stored)
    stored = Symptoms::symptoms(platform::Date::now(), database);
  if (stored) {
    // The stored object is live, so it may be changed only inside a write transaction.
    auto written = database.writeSilently([&] { stored->update(item); });
    if (!written) {
      platform::Log::write(platform::LogLevel::Error, symptomsviewmodel::kUnit,
                           "the day's symptom was not stored: " + written.error().description());
      currentSymptoms.reset();
      return;
    }
    currentSymptoms = Symptoms(stored->detachedCopy());
    return;
  }
  Symptoms record;
  record.setCreatedDate(currentTimeMilliseconds());
  std::vector<NormalSymptom> normal;
  // The new record takes its standard flags from availableSymptoms, not from the item, so a
  // standard symptom's new state must already be set in that list.
  for (const auto& symptom : availableSymptoms) {
    NormalSymptom entry;
    entry.setKey(symptom.id);
    entry.setIsSelected(symptom.selected);
    normal.push_back(entry);
  }
  record.setNormalSymptoms(normal);
  // Only a typed symptom is taken from the item itself, as the record's first manual entry.
  if (item.id == "MANUAL")
    record.setManualSymptoms({makeManualDiaryEntry<ManualSymptom>(item)});
  auto written =
      database.writeSilently([&] { database.add(record, platform::db::UpdatePolicy::all); });
  if (!written) {
    platform::Log::write(platform::LogLevel::Error, symptomsviewmodel::kUnit,
                         "the day's symptoms were not stored: " + written.error().description());
    currentSymptoms.reset();
    return;
  }
  currentSymptoms = Symptoms(record.detachedCopy());
}

// Returns a new list and leaves the reading as it is; the caller has to store the result. Without
// a reading the list is empty.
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
