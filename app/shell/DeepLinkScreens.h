// The screens deep links open or look for that the app shows as plain scenes for now: each is a
// base screen of its own class (its storyboard identifier is its class name).
// registerDeepLinkScreens() registers them by class name.
#pragma once

#include "ecg/HistoryEKGViewModel.h"
#include "history/HistoryViewController.h"
#include "screen/BaseViewController.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/history/HistoryBPReadingServices.h"

namespace vantaline {

// The ECG history screen (storyboard "History"), in its ECG-only or blood-pressure-with-ECG form.
class HistoryEKGViewController : public BaseViewController,
                                 public HistoryEKGViewTypeReceiver,
                                 public HistoryEKGReadingReceiver {
 public:
  EKGViewType viewType = EKGViewType::bpAndEKG;
  DateSelectionType selectedDateSelectionType = DateSelectionType::all;
  std::optional<BloodPressure> selectedBpAndEKGReading;
  void showBpAndEKGReading(DateSelectionType selection, const BloodPressure& reading) override {
    selectedDateSelectionType = selection;
    selectedBpAndEKGReading = reading;
  }
  void setShowsEKGOnly(bool ekgOnly) override {
    viewType = ekgOnly ? EKGViewType::ekg : EKGViewType::bpAndEKG;
  }
};

// The daily report screen (storyboard "DailyReport").
class DailyReportViewController : public BaseViewController {};

void registerDeepLinkScreens();

}  // namespace vantaline
