// The result scenes the recording screen pushes after storing a recording (storyboard
// "EKGRecording"): the combined monitor's and the other recorders'. Each keeps the view model
// holding a detached copy of the stored recording.
#pragma once

#include "ecg/results/EKGResultBaseViewController.h"
#include "ecg/results/EKGResultsViewController.h"
#include "ecg/results/VelmoDuetraResultViewController.h"

namespace vantaline {

using EKGRecordingResultScene = EKGResultBaseViewController;

}  // namespace vantaline
