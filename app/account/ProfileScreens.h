// The screens the profile tab's options open that the app shows as plain scenes for now: each is a
// base screen of its own class (storyboard "Profile", identifier = class name) holding what the
// profile tab hands it. registerProfileScreens() registers them, the profile tab and the
// account-deleted confirmation by class name.
#pragma once

#include "screen/BaseViewController.h"

namespace vantaline {

// The personal-details screen's view type in which it edits the profile.
constexpr int kPersonalDetailsProfileViewType = 1;

enum class GoalsViewType { initial, profile };

class GoalsViewController : public BaseViewController {
 public:
  GoalsViewType viewType = GoalsViewType::initial;
};
class MedicalConditionsViewController : public BaseViewController {};
class EKGSettingViewController : public BaseViewController {};
class TDGlobalMigrateDataViewController : public BaseViewController {
 public:
  bool isFromProfileScreen = false;
};
class AppAndWatchSettingsViewController : public BaseViewController {};
class ConnectedDeviceViewController : public BaseViewController {};
class ProfileEventsListViewController : public BaseViewController {};
class AutoSleepSettingsViewController : public BaseViewController {};

void registerProfileScreens();

}  // namespace vantaline
