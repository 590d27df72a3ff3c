// ConnectivityServices: what ConnectivityManager asks of the app's other parts: the signed-in
// user's values that go back into a device (profile, goals, watch settings, watch reminders, the
// time format), the region's pulse-wave consent, the application state, the pulse-wave upload,
// the background-transfer notification, the restart of automatic transfers and the location
// authorisation. The app's composition root installs the real answers (AppConnectivityServices);
// there are no default answers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/DecimalDataFormatZKM.h"
#include "data/UserWatchSettings.h"

namespace vantaline {

class ConnectedDevice;
class UserReminder;

// The profile values written back into a device; a body value is in tenths of the unit its digits
// are in (centimetres for height and stride, kilograms for the weight) with that unit's code, none
// when the profile has none.
struct DeviceProfileValues {
  std::string weightUnit;   // "kg", "lbs" or "st"
  std::string dateOfBirth;  // "yyyyMMdd"; empty when not given
  std::string gender;       // "male", "female", or empty
  std::optional<DecimalDataFormatZKM> height;
  std::optional<DecimalDataFormatZKM> weight;
  std::optional<DecimalDataFormatZKM> stride;
};

struct DeviceUserGoals {
  int64_t steps = 0;
  int64_t sleep = 0;
};

class ConnectivityServices {
 public:
  virtual ~ConnectivityServices() = default;

  // The signed-in user's profile (UserProfile of the current e-mail); none without one.
  virtual std::optional<DeviceProfileValues> userProfile() = 0;
  // The signed-in user's goals; none without a goals record.
  virtual std::optional<DeviceUserGoals> userGoals() = 0;
  // The signed-in user's watch settings; none without a watch-settings record. Without one the
  // device keeps its own watch settings and notifications.
  virtual std::optional<UserWatchSettings> watchSettings() = 0;
  // The user's reminders in list order; none when the app keeps no reminder list for the user
  // (the device then keeps its own reminder slots). An empty list clears the slots.
  virtual std::optional<std::vector<UserReminder>> watchReminders() = 0;
  // Whether the phone shows 24-hour time; none when it cannot tell.
  virtual std::optional<bool> is24HourTime() = 0;
  // The selected region's ppwConsentRequired; false without region settings.
  virtual bool ppwConsentRequired() = 0;
  virtual bool isApplicationActive() = 0;
  // Starts the upload of the stored pulse-wave data.
  virtual void uploadPPWData() = 0;
  // Tells the user that a transfer in the background stored new readings of the category.
  virtual void scheduleBackgroundTransferNotification(const ConnectedDevice& device,
                                                      int64_t category) = 0;
  // Restarts the automatic transfer of every registered device (the registry's start).
  virtual void startAutoDataTransfer() = 0;
  // The app's location authorisation: 0 not determined, 1 restricted, 2 denied, 3 always,
  // 4 when in use.
  virtual int64_t locationAuthorizationStatus() = 0;
};

}  // namespace vantaline
