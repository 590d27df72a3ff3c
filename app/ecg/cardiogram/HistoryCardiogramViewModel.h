// The cardiogram history's data: every stored partner cardiogram or those of the selected range,
// each as the data of one card, newest first by local time (equal times keep the stored order),
// handed out ten at a time. A database that cannot be opened gives an empty list (logged).
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ecg/cardiogram/Cardiogram.h"
#include "platform/foundation/Date.h"
#include "ui/HistoryDates.h"

namespace vantaline {

// The reading's date and time at its own offset from GMT in the app language: "MMM dd, yyyy"
// text, ", ", then the time in the user's clock format. Whole seconds of the end time (milliseconds
// dropped); a time zone text that holds no number is GMT.
std::string cardiogramReadingDateText(const CardiogramMeasurement& measurement);
// The leading integer of the text (after spaces and a sign), 0 when there is none; clamped to a
// day's worth of seconds either side.
int cardiogramTimeZoneOffset(const std::string& text);

class HistoryCardiogramCellViewModel {
 public:
  HistoryCardiogramCellViewModel();
  explicit HistoryCardiogramCellViewModel(const Cardiogram& cardiogram);

  platform::Date date;
  std::string dateText;
  std::string hrv;
  std::string hr;
  std::string respirationRate;
  std::optional<int64_t> measurementDate;
  std::optional<int64_t> measurementLocalDate;
  bool result = false;
  std::vector<std::string> graphData;
  std::optional<Cardiogram> cardiogram;
  std::optional<CardiogramAfibAnalysis> afibAnalysis;
  std::optional<CardiogramMeasurement> cardiogramMeasurement;
};

class HistoryCardiogramViewModel {
 public:
  using CellModels = std::vector<std::shared_ptr<HistoryCardiogramCellViewModel>>;

  std::optional<platform::Date> selectedEndDate;
  std::optional<platform::Date> selectedStartDate;
  DateSelectionType selectedDateSelectionType = DateSelectionType::all;
  CellModels cardiogramReadingsList;
  CellModels cardiogramDataList;
  bool isPaging = false;
  int pageIndex = 0;
  int paginationLimit = 10;

  void loadAllReadings();
  void loadReadingsInSelectedRange();
  void resetPaging();
  void loadNextPage();

 private:
  void present(const std::optional<std::vector<Cardiogram>>& cardiograms);
};

}  // namespace vantaline
