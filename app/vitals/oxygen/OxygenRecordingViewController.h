// OxygenRecordingViewController: the blood-oxygen recording, shown as a plain scene for now
// (storyboard "OxygenRecording", identifier its class name).
#pragma once

#include "screen/BaseViewController.h"

namespace vantaline {

class OxygenRecordingViewController : public BaseViewController {};

}  // namespace vantaline
