// AppConnectivityServices: the device connectivity's answers from the app: the signed-in user's
// profile, the phone's time format, the region's pulse-wave consent, the application state, the
// pulse-wave upload through the synchronisation, the background-transfer notice, the registry's
// restart of automatic transfers and the location manager's authorisation. The app keeps no goals
// values, watch-settings records or watch reminder lists yet: those answers are none, so a device
// keeps its own values for them. The composition root installs it on ConnectivityManager.
#pragma once

#include "devices/connectivity/ConnectivityServices.h"

namespace vantaline {

class AppConnectivityServices : public ConnectivityServices {
 public:
  std::optional<DeviceProfileValues> userProfile() override;
  std::optional<DeviceUserGoals> userGoals() override;
  std::optional<UserWatchSettings> watchSettings() override;
  std::optional<std::vector<UserReminder>> watchReminders() override;
  std::optional<bool> is24HourTime() override;
  bool ppwConsentRequired() override;
  bool isApplicationActive() override;
  void uploadPPWData() override;
  void scheduleBackgroundTransferNotification(const ConnectedDevice& device,
                                              int64_t category) override;
  void startAutoDataTransfer() override;
  int64_t locationAuthorizationStatus() override;
};

}  // namespace vantaline
