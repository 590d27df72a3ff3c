#include "shell/AppDashboardAccountServices.h"

#include "account/AccountSettingsViewModel.h"

namespace vantaline {

AppDashboardAccountServices::AppDashboardAccountServices()
    : accountSettingViewModel_(std::make_shared<AccountSettingsViewModel>()) {}

void AppDashboardAccountServices::deleteCloudUserData(Answer completion) {
  accountSettingViewModel_->deleteCloudUserData(std::move(completion));
}

}  // namespace vantaline
