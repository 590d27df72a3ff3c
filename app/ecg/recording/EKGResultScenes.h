// The result scenes the recording screen pushes after storing a recording (storyboard
// "EKGRecording"): the combined monitor's and the other recorders'. Each keeps the view model
// holding a detached copy of the stored recording.
#pragma once

#include <memory>

#include "ecg/recording/EKGRecordingViewModel.h"
#include "screen/BaseViewController.h"

namespace vantaline {

class EKGRecordingResultScene : public BaseViewController {
 public:
  std::shared_ptr<EKGRecordingViewModel> viewModel;
};

class VelmoDuetraResultViewController : public EKGRecordingResultScene {};

class EKGResultsViewController : public EKGRecordingResultScene {};

}  // namespace vantaline
