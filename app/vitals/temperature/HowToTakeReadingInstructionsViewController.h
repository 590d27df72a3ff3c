// HowToTakeReadingInstructionsViewController: how to take a temperature reading, shown as a plain
// scene for now (storyboard "TemperatureRecording", identifier its class name).
#pragma once

#include "screen/BaseViewController.h"

namespace vantaline {

class HowToTakeReadingInstructionsViewController : public BaseViewController {};

}  // namespace vantaline
