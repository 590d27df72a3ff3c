// The screens of the migration from the older apps that the sign-in routing opens (storyboard
// "TandryDeviceMigration", identifier = class name) and the choice of the older app's data
// (storyboard "Account"); registerMigrationScreens() registers them and their cells by class name.
#pragma once

#include "migration/HistoryDataMigrateViewController.h"
#include "migration/TDMigratedOnboardingViewController.h"
#include "migration/TDMigratedPrivacyViewController.h"

namespace vantaline {

void registerMigrationScreens();

}  // namespace vantaline
