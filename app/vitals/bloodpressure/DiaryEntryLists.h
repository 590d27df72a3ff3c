// The look-ups, list builders and grid counting the diary view models share (ConsumedViewModel,
// SymptomsViewModel), over the entries of one kind of a reading and over the items they show, and
// DiaryItemGrids, the grids both answer alike.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/DiaryEntries.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/DiaryGridLayout.h"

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

// The keys of the selected entries, in stored order.
template <class Entry>
std::vector<std::string> selectedKeys(const std::vector<Entry>& entries) {
  std::vector<std::string> keys;
  for (const auto& entry : entries)
    if (entry.isSelected())
      keys.push_back(entry.key());
  return keys;
}

// A typed entry's title: its key before "_MANUAL_" (the whole key without the marker).
inline std::string manualTitle(const std::string& key) {
  return key.substr(0, key.find("_MANUAL_"));
}

// Key and selection of every entry, in stored order.
template <class Entry>
std::vector<std::pair<std::string, bool>> keyedFlags(const std::vector<Entry>& entries) {
  std::vector<std::pair<std::string, bool>> flags;
  for (const auto& entry : entries)
    flags.emplace_back(entry.key(), entry.isSelected());
  return flags;
}

// The offered items take the flag of the standard entry with their id (others keep theirs); the
// typed list becomes one item (id "MANUAL") per typed entry.
template <class Item>
void applyEntries(std::vector<Item>& available,
                  std::vector<Item>& manual,
                  const std::vector<std::pair<std::string, bool>>& standard,
                  const std::vector<std::pair<std::string, bool>>& typed) {
  for (auto& item : available)
    for (const auto& [key, selected] : standard)
      if (key == item.id) {
        item.selected = selected;
        break;
      }
  manual.clear();
  for (const auto& [key, selected] : typed) {
    Item item;
    item.id = "MANUAL";
    item.title = manualTitle(key);
    item.selected = selected;
    manual.push_back(std::move(item));
  }
}

// The chosen offered items, in order.
template <class Item>
std::vector<const Item*> chosen(const std::vector<Item>& available) {
  std::vector<const Item*> list;
  for (const auto& item : available)
    if (item.selected)
      list.push_back(&item);
  return list;
}

// The grid of items: forAvailable gives one section of the unchosen offered items.
template <class Item>
int itemSections(const std::vector<Item>& available,
                 const std::vector<Item>& manual,
                 bool forAvailable) {
  if (forAvailable)
    return 1;
  return static_cast<int>(
      DiaryGridLayout{chosen(available).size(), manual.size()}.numberOfSections());
}

// Rows for a grid's height: the unchosen offered items three to a row (forAvailable), or the
// chosen ones three to a row and one row per typed item.
template <class Item>
int rowCount(const std::vector<Item>& available,
             const std::vector<Item>& manual,
             bool forAvailable) {
  const size_t picked = chosen(available).size();
  if (forAvailable)
    return static_cast<int>((available.size() - picked + 2) / 3);
  return static_cast<int>((picked + 2) / 3 + manual.size());
}

template <class Item>
int itemsInSection(const std::vector<Item>& available,
                   const std::vector<Item>& manual,
                   int section,
                   bool forAvailable) {
  if (section < 0)
    return 0;
  if (forAvailable)
    return section == 0 ? static_cast<int>(available.size() - chosen(available).size()) : 0;
  return static_cast<int>(DiaryGridLayout{chosen(available).size(), manual.size()}.numberOfItems(
      static_cast<size_t>(section)));
}

template <class Item>
std::optional<Item> itemAt(const std::vector<Item>& available,
                           const std::vector<Item>& manual,
                           int section,
                           int row) {
  const auto picked = chosen(available);
  if (section < 0 || row < 0)
    return std::nullopt;
  auto entry = DiaryGridLayout{picked.size(), manual.size()}.entry(static_cast<size_t>(section),
                                                                   static_cast<size_t>(row));
  if (!entry)
    return std::nullopt;
  return entry->freeText ? manual[entry->index] : *picked[entry->index];
}

// The grid of a reading's selected entries of one kind.
template <class Normal, class Manual>
DiaryGridLayout readingLayout(const std::vector<Normal>& normal,
                              const std::vector<Manual>& manual) {
  return DiaryGridLayout{selectedKeys(normal).size(), selectedKeys(manual).size()};
}

template <class Normal, class Manual>
std::optional<std::string> readingKeyAt(const std::vector<Normal>& normal,
                                        const std::vector<Manual>& manual,
                                        int section,
                                        int row) {
  if (section < 0 || row < 0)
    return std::nullopt;
  const auto standard = selectedKeys(normal);
  const auto typed = selectedKeys(manual);
  auto entry = DiaryGridLayout{standard.size(), typed.size()}.entry(static_cast<size_t>(section),
                                                                    static_cast<size_t>(row));
  if (!entry)
    return std::nullopt;
  return entry->freeText ? typed[entry->index] : standard[entry->index];
}

inline int sectionCount(const DiaryGridLayout& layout) {
  return static_cast<int>(layout.numberOfSections());
}

inline int itemCount(const DiaryGridLayout& layout, int section) {
  return section < 0 ? 0 : static_cast<int>(layout.numberOfItems(static_cast<size_t>(section)));
}

}  // namespace vantaline::diarylists

namespace vantaline {

// The grids a diary view model answers: over its own lists (the offered and the typed-in items, as
// Model::offeredList and Model::typedList give them) and over a stored reading's entries of its
// kind (the reading's `normal` and `manual` lists).
template <class Model, class Item, auto normal, auto manual>
class DiaryItemGrids {
 public:
  // The grid of the view model's lists: with isAvailableList one section of the unchosen offered
  // items, else the chosen ones in rows of three and then the typed-in ones.
  DiaryGridLayout layout() const {
    return DiaryGridLayout{diarylists::chosen(offered()).size(), typed().size()};
  }
  int numberOfSections(bool isAvailableList) const {
    return diarylists::itemSections(offered(), typed(), isAvailableList);
  }
  int numberOfItems(int section, bool isAvailableList) const {
    return diarylists::itemsInSection(offered(), typed(), section, isAvailableList);
  }
  // Rows for the grid's height: the available list's rows of three, or the chosen list's rows of
  // three plus one row per typed-in item.
  int numberOfRows(bool isAvailableList) const {
    return diarylists::rowCount(offered(), typed(), isAvailableList);
  }

  // The grid of a stored reading's selected entries.
  static DiaryGridLayout layout(const BloodPressure& reading) {
    return diarylists::readingLayout((reading.*normal)(), (reading.*manual)());
  }
  static int numberOfSections(const BloodPressure& reading) {
    return diarylists::sectionCount(layout(reading));
  }
  static int numberOfItems(int section, const BloodPressure& reading) {
    return diarylists::itemCount(layout(reading), section);
  }

 protected:
  // The chosen item at the position of the chosen grid; none past an end.
  std::optional<Item> itemAt(int section, int row) const {
    return diarylists::itemAt(offered(), typed(), section, row);
  }
  // The key of the reading's entry at the position; none past an end.
  static std::optional<std::string> keyAt(int section, int row, const BloodPressure& reading) {
    return diarylists::readingKeyAt((reading.*normal)(), (reading.*manual)(), section, row);
  }

 private:
  const std::vector<Item>& offered() const {
    return Model::offeredList(static_cast<const Model&>(*this));
  }
  const std::vector<Item>& typed() const {
    return Model::typedList(static_cast<const Model&>(*this));
  }
};

}  // namespace vantaline
