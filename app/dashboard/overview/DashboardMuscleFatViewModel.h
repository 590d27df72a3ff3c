// DashboardMuscleFatViewModel: the body composition the daily snapshot shows: the first weight
// reading of a period that carries a body-fat, skeletal-muscle or visceral-fat value, and its
// three value texts. A database that cannot be opened counts as holding nothing (logged). Main
// thread.
#pragma once

#include <optional>

#include "dashboard/overview/SnapshotSectionTitleCellViewModel.h"
#include "data/Weight.h"
#include "platform/foundation/Date.h"

namespace vantaline {

class DashboardMuscleFatViewModel {
 public:
  bool readingAvailableForCurrentDate = false;
  std::optional<Weight> selectedReading;

  // The newest reading of [from, to] with a body-composition value becomes the selected one.
  void loadReading(platform::Date from, platform::Date to);
  // "--" for a value the selected reading does not carry.
  MuscleFatTexts texts() const;
};

}  // namespace vantaline
