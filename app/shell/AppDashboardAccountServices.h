// AppDashboardAccountServices: the dashboard's account requests answered by the account settings'
// view model (one, made on first use and kept for the life of the services).
#pragma once

#include <memory>

#include "dashboard/DashboardAccountServices.h"

namespace vantaline {

class AccountSettingsViewModel;

class AppDashboardAccountServices : public DashboardAccountServices {
 public:
  AppDashboardAccountServices();
  void deleteCloudUserData(Answer completion) override;

 private:
  std::shared_ptr<AccountSettingsViewModel> accountSettingViewModel_;
};

}  // namespace vantaline
