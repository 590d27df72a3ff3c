// HistoryBloodPressureCompressedViewModel: the history view model of regions whose blood-pressure
// history type is COMPRESSED. This form holds what the readings-list header uses: the rows of the
// morning/evening filter ("ekg_filter_options_item_0_title", "def_morning", "def_evening"), the
// picker's height (250) and the chosen row, and the filter itself: row 1 keeps the morning
// readings of bpReadingsList, row 2 the evening ones, any other row all of them, in
// filteredBpReadingsList. Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vitals/bloodpressure/history/HistoryBloodPressureViewModel.h"

namespace vantaline {

class HistoryBloodPressureCompressedViewModel : public HistoryBloodPressureViewModel {
 public:
  static std::shared_ptr<HistoryBloodPressureCompressedViewModel> create();

  std::vector<std::string> filterOptionsArray;
  const double filterSelectionViewHeight = 250;
  int bpReadingsFilterSelectedIndex = 0;
  bool showMorningReadingsOnly = false;
  bool showEveningReadingsOnly = false;

  void applyMorningEveningFilter(int index);
  // filteredBpReadingsList from bpReadingsList under the morning/evening choice.
  void filterReadings();

 protected:
  HistoryBloodPressureCompressedViewModel();
};

}  // namespace vantaline
