// MyDiaryManager: the diary's catalogue of what a user may have consumed before a reading, read
// from the bundle's "WhatIConsumed" JSON list (titles localised).
#pragma once

#include <vector>

#include "data/DiaryEntries.h"

namespace platform {
class Value;
}

namespace vantaline {

class MyDiaryManager {
 public:
  static MyDiaryManager& shared();
  // The catalogue in file order; empty when the file is missing or not a list of objects.
  std::vector<WhatIConsumed> loadConsumedItems() const;
  // One object of the list: "id", "title" (a localisation key), "image" (the empty text when
  // absent) and "selected" (false unless a Boolean true).
  static WhatIConsumed consumedItem(const platform::Value& dictionary);
};

}  // namespace vantaline
