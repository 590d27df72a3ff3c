// ConnectivityServices: what ConnectivityManager asks of the app's other parts: the signed-in
// user's values that go back into a device (profile, goals, watch settings, watch reminders, the
// time format), the region's pulse-wave consent, the application state, the pulse-wave upload,
// the background-transfer notification and the restart of automatic transfers. The app's
// composition root installs the real answers; the defaults answer from what the app stores today:
// the profile's weight unit and date of birth (the profile record keeps no gender or body
// values), no goals, no watch settings, no reminders, the region's flag and the application
// state; the pulse-wave upload and the notification do nothing until their owners install them;
// the restart of automatic transfers is the registry's start; the location authorisation is
// not determined.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantaline {

class ConnectedDevice;
class UserReminder;

// The profile values written back into a device; a body value is the decimal text of tenths of
// the profile's unit, none when the profile has none.
struct DeviceProfileValues {
  std::string weightUnit;   // "kg", "lbs" or "st"
  std::string dateOfBirth;  // "yyyyMMdd"; empty when not given
  std::string gender;       // "male", "female", or empty
  std::optional<std::string> height;
  std::optional<std::string> weight;
  std::optional<std::string> stride;
};

struct DeviceUserGoals {
  int64_t steps = 0;
  int64_t sleep = 0;
};

// The user's watch settings as a watch-type monitor takes them.
struct DeviceWatchSettings {
  int64_t sleepStartTime = 0;
  int64_t sleepStopTime = 0;
  int64_t dateFormat = 0;
  int64_t distanceUnit = 0;
  bool isAutoSleep = false;
  // (app key, shown) in stored order; "deviceNotifications" is the master switch.
  std::vector<std::pair<std::string, bool>> notifications;
};

class ConnectivityServices {
 public:
  virtual ~ConnectivityServices() = default;

  // The signed-in user's profile (UserProfile of the current e-mail); none without one.
  virtual std::optional<DeviceProfileValues> userProfile();
  virtual std::optional<DeviceUserGoals> userGoals() { return std::nullopt; }
  virtual std::optional<DeviceWatchSettings> watchSettings() { return std::nullopt; }
  // The user's reminders in list order.
  virtual std::vector<UserReminder> watchReminders();
  // Whether the phone shows 24-hour time; none when it cannot tell.
  virtual std::optional<bool> is24HourTime() { return std::nullopt; }
  // The selected region's ppwConsentRequired; false without region settings.
  virtual bool ppwConsentRequired();
  virtual bool isApplicationActive();
  virtual void uploadPPWData() {}
  virtual void scheduleBackgroundTransferNotification(const ConnectedDevice& /*device*/,
                                                      int64_t /*category*/) {}
  // Restarts the automatic transfer of every registered device (the registry's start).
  virtual void startAutoDataTransfer();
  // The app's location authorisation: 0 not determined, 1 restricted, 2 denied, 3 always,
  // 4 when in use.
  virtual int64_t locationAuthorizationStatus() { return 0; }
};

}  // namespace vantaline
