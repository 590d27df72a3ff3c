// The menu entries' screens that no feature registers itself: registerMenuScreens() registers
// them by class name (their storyboard identifiers).
#pragma once

#include "screen/BaseViewController.h"
#include "vitals/bloodpressure/afib/AfibReportViewController.h"

namespace vantaline {

void registerMenuScreens();

}  // namespace vantaline
