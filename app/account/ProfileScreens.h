// The screens the profile tab's options open that the app shows as plain scenes for now: each is a
// base screen of its own class (storyboard "Profile", identifier = class name) holding what the
// profile tab hands it. registerProfileScreens() registers them, the profile tab and the
// account-deleted confirmation by class name.
#pragma once

#include <memory>
#include <string>

#include "screen/BaseViewController.h"
#include "screen/PairingViewType.h"
#include "ui/UnitConversions.h"

namespace vantaline {

enum class GoalsViewType { initial, profile, add, pair };

// The opener of the goal set-up.
class GoalsViewControllerDelegate {
 public:
  virtual ~GoalsViewControllerDelegate() = default;
  virtual void dismissGoalsViewController() = 0;
  // The goals were saved.
  virtual void goalDidSaved() {}
};

class GoalsViewController : public BaseViewController {
 public:
  GoalsViewType viewType = GoalsViewType::initial;
  PairingViewType pairingViewType = PairingViewType::add;
  std::shared_ptr<PairDeviceModel> selectedDeviceModel;
  std::weak_ptr<GoalsViewControllerDelegate> delegate;
  // The weight unit the goals are shown in, with its label.
  std::string weightUnitLabel;
  UnitType weightUnit = UnitType::kilogram;
};
class TDGlobalMigrateDataViewController : public BaseViewController {
 public:
  bool isFromProfileScreen = false;
};
class AppAndWatchSettingsViewController : public BaseViewController {};
class ProfileEventsListViewController : public BaseViewController {};
class AutoSleepSettingsViewController : public BaseViewController {};

void registerProfileScreens();

}  // namespace vantaline
