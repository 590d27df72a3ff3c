// The screens the menu entries open that the app shows as plain scenes for now: each is a base
// screen of its own class (its storyboard identifier is its class name). registerMenuScreens()
// registers them, and the menu's built screens, by class name.
#pragma once

#include "screen/BaseViewController.h"
#include "vitals/bloodpressure/afib/AfibReportViewController.h"

namespace vantaline {

class HelpViewController : public BaseViewController {};

void registerMenuScreens();

}  // namespace vantaline
