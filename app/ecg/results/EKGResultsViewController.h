// EKGResultsViewController: the result screen of the partner kit's own recorders (single-lead and
// six-lead). The guest-user answers are stored on the recording; Done uploads the changed ECG
// recordings, has the dashboard select its ECG tile and closes the recording flow.
#pragma once

#include "ecg/results/EKGResultBaseViewController.h"

namespace vantaline {

class EKGResultsViewController : public EKGResultBaseViewController {
 public:
  static constexpr const char* kScreenName = "EKG_RESULT_PULSORMOBILE_SCREEN";
  // The dashboard tile the result returns to.
  static constexpr int64_t kDashboardTileTag = 103;

  // Background, the Done button, no back button, the bar's style and the logo.
  void viewWillAppear(bool animated) override;
  void doneButtonAction();
  // The kit's trace view has inverted and redrawn the trace: the recording's evaluation takes the
  // opposite flag, stored at once. Nothing without an evaluation.
  void didPressInvertEcg();
  // Opens the recording's learn-more link, when there is one.
  void didPressLearnMore();
  void positiveButtonActionInView(CustomAlertView&) override;
  void destructiveButtonActionInView(CustomAlertView&) override;

 protected:
  void track(const std::string& action) const;
};

}  // namespace vantaline
