/*
 * Creates the view model and narrows its readings to morning or evening ones: a picked row sets
 * two flags and reloads, and filterReadings applies those flags to the full list.
 */
#include "vitals/bloodpressure/history/HistoryBloodPressureCompressedViewModel.h"

#include "platform/foundation/Calendar.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"

namespace vantaline {

std::shared_ptr<HistoryBloodPressureCompressedViewModel>
HistoryBloodPressureCompressedViewModel::create() {
  // The constructor is protected, so make_shared cannot reach it; start() runs only once the
  // shared_ptr owns the model.
  std::shared_ptr<HistoryBloodPressureCompressedViewModel> model(
      new HistoryBloodPressureCompressedViewModel());
  model->start();
  return model;
}

HistoryBloodPressureCompressedViewModel::HistoryBloodPressureCompressedViewModel()
    : fromDate(platform::Calendar::current().startOfDay(platform::Date::now())),
      averageSeparator(localized("def_avg") + " - "),
      filterOptionsArray{localized("ekg_filter_options_item_0_title"), localized("def_morning"),
                         localized("def_evening")} {}

void HistoryBloodPressureCompressedViewModel::applyMorningEveningFilter(int index) {
  showMorningReadingsOnly = index == 1;
  showEveningReadingsOnly = index == 2;
  loadReadings();
}

void HistoryBloodPressureCompressedViewModel::filterReadings() {
  auto& manager = BloodPressureDataManager::shared();
  // Starting from an empty list keeps a second run from adding the same readings twice, while
  // bpReadingsList stays whole for the next choice.
  filteredBpReadingsList.clear();
  for (const auto& reading : bpReadingsList) {
    if (showMorningReadingsOnly && !manager.isMorningReading(reading))
      continue;
    if (showEveningReadingsOnly && !manager.isEveningReading(reading))
      continue;
    filteredBpReadingsList.push_back(reading);
  }
}

}  // namespace vantaline
