// The screens the menu entries open that the app shows as plain scenes for now: each is a base
// screen of its own class (its storyboard identifier is its class name). registerMenuScreens()
// registers them by class name.
#pragma once

#include "insights/IdeasViewModel.h"
#include "screen/BaseViewController.h"
#include "vitals/bloodpressure/afib/AfibReportViewController.h"

namespace vantaline {

class HeartEducationViewController : public BaseViewController {};
// Offers the feature areas of the bundle's ideas options, read once when its view loads.
class IdeasViewController : public BaseViewController {
 public:
  IdeasViewModel viewModel;
  void viewDidLoad() override {
    BaseViewController::viewDidLoad();
    viewModel.loadIdeaOptions();
  }
};

void registerMenuScreens();

}  // namespace vantaline
