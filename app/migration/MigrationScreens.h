// The screens of the migration from the older apps that the sign-in routing opens, shown as plain
// scenes for now: each is a base screen of its own class (storyboard "TandryDeviceMigration",
// identifier = class name) holding the values the routing gives it.
#pragma once

#include <memory>
#include <optional>

#include "base/MigratedUserType.h"
#include "screen/BaseViewController.h"

namespace vantaline {

struct UserAccount;

// The privacy screen of the migration flow.
class TDMigratedPrivacyViewController : public BaseViewController {
 public:
  bool hideBackButton = false;
  // Its view model's user account.
  std::shared_ptr<UserAccount> userAccount;
};

// The onboarding of a user who comes from another app.
class TDMigratedOnboardingViewController : public BaseViewController {
 public:
  std::optional<MigratedUserType> migratedUserType;
  // The ECG history state (UserProfileManager::ekgHistoryState()).
  std::optional<int> tdUserType;
  std::optional<MigratedUSUserType> migratedUSUserType;
};

// Registers the screens by class name.
void registerMigrationScreens();

}  // namespace vantaline
