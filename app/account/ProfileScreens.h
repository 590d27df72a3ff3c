// The screens the profile tab's options and the settings screens open that the app shows as plain
// scenes for now: each is a base screen of its own class (storyboard "Profile" unless said,
// identifier = class name) holding what its opener hands it.
// registerProfileScreens() registers them, the profile tab and the account-deleted confirmation by
// class name.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "account/AppAndWatchSettingsViewController.h"
#include "account/GoalsViewController.h"
#include "migration/TDGlobalMigrateDataViewController.h"
#include "screen/BaseViewController.h"
#include "screen/GoalsViewControllerDelegate.h"
#include "screen/PairingViewType.h"
#include "ui/UnitConversions.h"

namespace vantaline {

void registerProfileScreens();

}  // namespace vantaline
