#include "shell/AppDashboardAccountServices.h"

#include "account/AccountSettingsViewModel.h"

namespace vantaline {

AppDashboardAccountServices::AppDashboardAccountServices() = default;

void AppDashboardAccountServices::deleteCloudUserData(Answer completion) {
  // Made on first use: the model reads the region and the profile when it is made.
  if (!accountSettingViewModel_)
    accountSettingViewModel_ = std::make_shared<AccountSettingsViewModel>();
  accountSettingViewModel_->deleteCloudUserData(std::move(completion));
}

}  // namespace vantaline
