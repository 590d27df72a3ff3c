// ConsumedViewModel: the consumed items a diary view offers and shows. It keeps the catalogue
// (handed in by its maker, each item flagged when chosen), the typed-in items and the reading
// they belong to: the latest valid blood-pressure reading. It counts the chosen items for the
// grids (standard ones three to a row, then one section of typed-in ones), for its own lists and
// for a stored reading's. Main thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/DiaryEntries.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/DiaryEntryLists.h"

namespace vantaline {

class ConsumedViewModel : public DiaryItemGrids<ConsumedViewModel,
                                                WhatIConsumed,
                                                &BloodPressure::normalConsumed,
                                                &BloodPressure::manualConsumed> {
 public:
  // The catalogue (MyDiaryManager), then the latest valid reading's items (loadConsumedItems).
  ConsumedViewModel();
  // Nothing loaded: for callers that fill the lists themselves.
  struct Empty {};
  explicit ConsumedViewModel(Empty) {}
  explicit ConsumedViewModel(std::vector<WhatIConsumed> available)
      : availableConsumed(std::move(available)) {}

  std::vector<WhatIConsumed> availableConsumed;
  std::vector<WhatIConsumed> manualConsumed;
  std::optional<BloodPressure> currentConsumed;

  // Binds the latest valid blood-pressure reading: the catalogue items it records are flagged,
  // its typed-in items listed.
  void loadConsumedItems();

  // A typed-in item the view has just flipped: ticked, it joins the typed-in list and the reading's
  // list (unless its title is there, letter case aside); unticked, every reading entry of its title
  // and the item leave. The reading changes in memory only: the diary screen stores it.
  void updateManualConsumed(const WhatIConsumed& item);

  // The chosen item at the position of the chosen grid; none past an end.
  std::optional<WhatIConsumed> consumedItem(int section, int row) const {
    return itemAt(section, row);
  }
  // The key of the reading's entry at the position; none past an end.
  static std::optional<std::string> consumedItem(int section,
                                                 int row,
                                                 const BloodPressure& reading) {
    return keyAt(section, row, reading);
  }

  // The position of the first catalogue entry whose key is exactly `key`.
  static std::optional<size_t> indexOfNormalConsumed(const std::string& key,
                                                     const BloodPressure& reading);
  // The position of the first typed entry whose text matches the title
  // (BloodPressure::manualKeyMatches).
  static std::optional<size_t> indexOfManualConsumed(const std::string& title,
                                                     const BloodPressure& reading);
  // The same in the current reading; none without one.
  std::optional<size_t> indexOfManualConsumed(const std::string& name) const {
    return currentConsumed ? indexOfManualConsumed(name, *currentConsumed) : std::nullopt;
  }
  // New unmanaged entries: the reading's typed entries, and a new one for the item unless one
  // matches its title already; empty without a reading.
  static std::vector<ManualConsumed> manualConsumedList(
      const WhatIConsumed& item,
      const std::optional<BloodPressure>& reading);

 private:
  friend DiaryItemGrids;
  static const std::vector<WhatIConsumed>& offeredList(const ConsumedViewModel& model) {
    return model.availableConsumed;
  }
  static const std::vector<WhatIConsumed>& typedList(const ConsumedViewModel& model) {
    return model.manualConsumed;
  }
};

}  // namespace vantaline
