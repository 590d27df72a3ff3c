// EKGSymptomsAndOtherOptionsViewController: the option editor of one recording and one kind of
// tag, opened by the result menu in its own navigation flow. A plain scene for now: it keeps the
// kind, the view model (with the recording's uuid) and where it was opened from.
#pragma once

#include <memory>

#include "ecg/symptoms/EKGRecordingAssociatesTypes.h"
#include "ecg/symptoms/EKGSymptomsAndOtherOptionsViewModel.h"
#include "screen/BaseViewController.h"

namespace vantaline {

class EKGSymptomsAndOtherOptionsViewController : public BaseViewController {
 public:
  EKGSymptomsAndOtherOptionsViewController();

  EKGRecordingAssociatesTypes viewType = EKGRecordingAssociatesTypes::Symptoms;
  std::shared_ptr<EKGSymptomsAndOtherOptionsViewModel> viewModel;
  bool navigateFromResultScreen = false;
};

}  // namespace vantaline
