/*
 * Fills the view's consumed lists from the latest valid reading and carries ticks of typed-in
 * items back into the in-memory copy of that reading. Construction takes the catalogue first,
 * since loadConsumedItems then sets flags in it; look-ups and list building are left to
 * diarylists.
 */
#include "vitals/bloodpressure/ConsumedViewModel.h"

#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "vitals/bloodpressure/DiaryEntryLists.h"
#include "vitals/bloodpressure/diary/MyDiaryManager.h"

namespace vantaline {

ConsumedViewModel::ConsumedViewModel()
    : availableConsumed(MyDiaryManager::shared().loadConsumedItems()) {
  loadConsumedItems();
}

void ConsumedViewModel::updateManualConsumed(const WhatIConsumed& item) {
  if (item.selected) {
    if (currentConsumed)
      currentConsumed->setManualConsumed(manualConsumedList(item, currentConsumed));
    manualConsumed.push_back(item);
    return;
  }
  if (!currentConsumed)
    return;
  // Looked up before the reading's list is replaced, because the same position is erased from
  // manualConsumed below; applyEntries fills that list with one item per typed entry of the
  // reading, in the same order.
  const auto found = indexOfManualConsumed(item.title, *currentConsumed);
  if (!found)
    return;
  std::vector<ManualConsumed> kept;
  for (const auto& entry : currentConsumed->manualConsumed())
    if (BloodPressure::manualKeyDiffers(entry.key(), item.title))
      kept.emplace_back(entry.detachedCopy());
  currentConsumed->setManualConsumed(kept);
  // erase needs a position inside the vector, and the two lists may differ in length.
  if (*found < manualConsumed.size())
    manualConsumed.erase(manualConsumed.begin() + static_cast<std::ptrdiff_t>(*found));
}

void ConsumedViewModel::loadConsumedItems() {
  // Reset first, so that a failed open, which is only logged, ends like having no reading:
  // typed-in items cleared, catalogue flags left as they were.
  currentConsumed.reset();
  auto database = platform::db::Database::open();
  if (!database)
    platform::Log::write(platform::LogLevel::Error, "ConsumedViewModel",
                         "consumed items not loaded: " + database.error().description());
  else if (auto latest = BloodPressure::fetchLatestValidReading(**database))
    currentConsumed = BloodPressure(latest->detachedCopy());
  if (!currentConsumed) {
    manualConsumed.clear();
    return;
  }
  // A typed entry with the key "Tea_MANUAL_7" becomes an item titled "Tea".
  diarylists::applyEntries(availableConsumed, manualConsumed,
                           diarylists::keyedFlags(currentConsumed->normalConsumed()),
                           diarylists::keyedFlags(currentConsumed->manualConsumed()));
}

std::optional<size_t> ConsumedViewModel::indexOfNormalConsumed(const std::string& key,
                                                               const BloodPressure& reading) {
  return diarylists::indexOfKey(reading.normalConsumed(), key);
}

std::optional<size_t> ConsumedViewModel::indexOfManualConsumed(const std::string& title,
                                                               const BloodPressure& reading) {
  return diarylists::indexOfTitle(reading.manualConsumed(), title);
}

std::vector<ManualConsumed> ConsumedViewModel::manualConsumedList(
    const WhatIConsumed& item,
    const std::optional<BloodPressure>& reading) {
  if (!reading)
    return {};
  return diarylists::withItem(reading->manualConsumed(), item);
}

}  // namespace vantaline
