// The screens the profile tab's options open that the app shows as plain scenes for now: each is a
// base screen of its own class (storyboard "Profile", identifier = class name) holding what the
// profile tab hands it. registerProfileScreens() registers them, the profile tab and the
// account-deleted confirmation by class name.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "migration/TDGlobalMigrateDataViewController.h"
#include "screen/BaseViewController.h"
#include "screen/GoalsViewControllerDelegate.h"
#include "screen/PairingViewType.h"
#include "ui/UnitConversions.h"

namespace vantaline {

// The goal set-up; its viewType and delegate are those of GoalsScreenSettings.
class GoalsViewController : public BaseViewController, public GoalsScreenSettings {
 public:
  PairingViewType pairingViewType = PairingViewType::add;
  std::shared_ptr<PairDeviceModel> selectedDeviceModel;
  // The weight unit the goals are shown in, with its label.
  std::string weightUnitLabel;
  UnitType weightUnit = UnitType::kilogram;
};
class AppAndWatchSettingsViewController : public BaseViewController {};
class ProfileEventsListViewController : public BaseViewController {};
class AutoSleepSettingsViewController : public BaseViewController {};

void registerProfileScreens();

}  // namespace vantaline
