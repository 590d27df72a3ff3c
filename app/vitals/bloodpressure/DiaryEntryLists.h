// The look-ups and list builders the diary view models share (ConsumedViewModel,
// SymptomsViewModel), over the entries of one kind of a reading.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/DiaryEntries.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline::diarylists {

template <class Entry>
std::optional<size_t> indexOfKey(const std::vector<Entry>& entries, const std::string& key) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].key() == key)
      return i;
  return std::nullopt;
}

template <class Entry>
std::optional<size_t> indexOfTitle(const std::vector<Entry>& entries, const std::string& title) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (BloodPressure::manualKeyMatches(entries[i].key(), title))
      return i;
  return std::nullopt;
}

template <class Entry, class Item>
std::vector<Entry> withItem(const std::vector<Entry>& stored, const Item& item) {
  std::vector<Entry> list;
  for (const auto& entry : stored)
    list.emplace_back(entry.detachedCopy());
  if (!indexOfTitle(list, item.title))
    list.push_back(makeManualDiaryEntry<Entry>(item));
  return list;
}

}  // namespace vantaline::diarylists
